// The drive table: which host directory each drive letter stands for, the
// current directory of every drive, and the translation of paths between
// KALVO's form (C:\home\ann) and the host's (/home/ann).
#pragma once

#include <cstdint>
#include <string>

// Builds the table: C: is the host root, KALVODRIVES adds letters
// ("D=/mnt/usb;H=/home/ann"); the current drive and directory come from the
// process's working directory. Returns false when KALVODRIVES is malformed
// (the well-formed entries are still taken; *error says what is wrong with
// the first bad one, quoting it).
bool DrivesInit(const char* kalvoDrives, std::string* error);
// Forgets everything and maps C: to the host root only (tests).
void DrivesReset();

// Host root of a drive letter ("/" for C:), or empty when unmapped.
std::string DriveRoot(char letter);
uint32_t DriveMap();  // bit 0 = A
char CurrentDriveLetter();
bool SetCurrentDriveLetter(char letter);
// Current directory of a drive, KALVO form without the drive ("\" or "\a\b").
std::string DriveCurrentDir(char letter);
void SetDriveCurrentDir(char letter, const std::string& dir);

// Absolute KALVO path ("X:\..."), with "." and ".." resolved lexically and a
// ".." above a drive's root staying at the root. False when the drive is not
// mapped.
bool KalvoAbsolute(const std::string& path, std::string* out);
// Host path of a KALVO path (made absolute first). False when unmapped.
bool KalvoToHost(const std::string& path, std::string* host);
// KALVO path of an absolute host path: the drive whose root is the longest
// prefix; C: when none is longer.
std::string HostToKalvo(const std::string& host);
// The home directory (HOME) as a host path; "" when HOME is unset or not
// absolute.
std::string HomeHostPath();
// The home directory in KALVO form; "" as above.
std::string HomeKalvoPath();
