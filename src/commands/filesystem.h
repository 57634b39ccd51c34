// The file system of a drive, with the assumption made shown to the user
// when the drive cannot tell.
#pragma once

// QueryFileSystem, and the message box naming the drive and the assumption
// when it had to be made. 0 FAT, 1 otherwise.
int CheckFileSystem(const char* drive, bool assumeNotFat);
