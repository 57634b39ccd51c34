// TypeOf, TypeMark, ModeText: the entry's type as the listing shows it.
#include "dirmodel/entrytype.h"

#include <sys/stat.h>

#include "dirmodel/dirlist.h"
#include "platform/dirscan.h"

EntryType TypeOf(const DirEntry* e) {
    if (IsDriveEntry(e)) return TypeDrive;
    const uint16_t mode = e->find.mode;
    if (e->find.link == LinkDangles) return TypeDanglingLink;
    if (e->find.link != NotLink) return TypeLink;
    // Before the fields are in (or for an entry made without them) the kind
    // the directory gave is all there is.
    if (mode == 0) return IsDirectoryEntry(e) ? TypeDirectory : TypeRegular;
    switch (mode & S_IFMT) {
        case S_IFDIR: return TypeDirectory;
        case S_IFIFO: return TypeFifo;
        case S_IFSOCK: return TypeSocket;
        case S_IFBLK: return TypeBlockDevice;
        case S_IFCHR: return TypeCharDevice;
        case S_IFLNK: return TypeLink;
        default: return (mode & (S_IXUSR | S_IXGRP | S_IXOTH)) ? TypeExecutable : TypeRegular;
    }
}

char TypeMark(EntryType type) {
    switch (type) {
        case TypeLink: return '@';
        case TypeDanglingLink: return '!';
        case TypeFifo: return '|';
        case TypeSocket: return '=';
        case TypeExecutable: return '*';
        case TypeBlockDevice:
        case TypeCharDevice: return '#';
        default: return 0;
    }
}

void ModeText(uint16_t mode, char* out) {
    char type = '-';
    switch (mode & S_IFMT) {
        case S_IFDIR: type = 'd'; break;
        case S_IFLNK: type = 'l'; break;
        case S_IFIFO: type = 'p'; break;
        case S_IFSOCK: type = 's'; break;
        case S_IFBLK: type = 'b'; break;
        case S_IFCHR: type = 'c'; break;
        default: break;
    }
    out[0] = type;
    const char* letters = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) out[1 + i] = (mode & (0400u >> i)) ? letters[i] : '-';
    // A special bit without its execute bit shows in capitals, as ls shows it.
    if (mode & S_ISUID) out[3] = out[3] == 'x' ? 's' : 'S';
    if (mode & S_ISGID) out[6] = out[6] == 'x' ? 's' : 'S';
    if (mode & S_ISVTX) out[9] = out[9] == 'x' ? 't' : 'T';
    out[10] = '\0';
}

const char* SpecialFileWords(EntryType type) {
    switch (type) {
        case TypeFifo: return "is a named pipe";
        case TypeSocket: return "is a socket";
        case TypeBlockDevice:
        case TypeCharDevice: return "is a device";
        default: return nullptr;
    }
}
