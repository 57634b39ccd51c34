// What kind of file system object an entry is, from its own mode and what
// a link leads to: the type marks, the colours and the Linux view's first
// letter all read it from here.
#pragma once

#include <cstdint>

struct DirEntry;

enum EntryType : uint8_t {
    TypeRegular,
    TypeExecutable,  // a regular file any of whose execute bits is set
    TypeDirectory,
    TypeLink,
    TypeDanglingLink,
    TypeFifo,
    TypeSocket,
    TypeBlockDevice,
    TypeCharDevice,
    TypeDrive,
};

EntryType TypeOf(const DirEntry* e);
// The one-cell mark after the name ("@" "!" "|" "=" "*" "#"), or 0 for none.
char TypeMark(EntryType type);
// "drwxr-xr-x": the type letter and the nine permission letters with the
// set-id and sticky bits in place of their execute letters; out holds 11.
void ModeText(uint16_t mode, char* out);
// The words "is a named pipe", "is a socket", "is a device" for an entry
// that cannot be read as a file; null for any other.
const char* SpecialFileWords(EntryType type);
