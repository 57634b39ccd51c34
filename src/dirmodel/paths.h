// Splitting, joining and completing KALVO paths (drive letter, backslashes).
// Outputs are fixed buffers: drive kDriveSize bytes, the others kPathSize.
// Each returns false when a result was too long for its buffer (it is then
// cut, and the caller should not use it).
#pragma once

// drive = a leading letter and colon; dir = up to and including the last
// separator; fname and ext = the rest split at its last ".". A path naming an
// existing directory is folded into dir, as is a last component "." or "..".
// With makeAbsolute, drive and dir are completed against the current ones.
bool SplitPath(const char* path, bool makeAbsolute, char* drive, char* dir, char* fname, char* ext);
// drive + dir + "\" + fname + ext, without a trailing "\" beyond "X:\".
bool JoinPath(const char* drive, const char* dir, const char* fname, const char* ext,
              bool makeAbsolute, char* full);
// Makes drive and dir absolute in place; on failure nothing changes.
bool AbsoluteDir(char* drive, char* dir);
// Completes the five texts into one consistent absolute set: from full when
// it is not empty, else from the parts. Any may be null (counts as empty).
bool ResolvePath(char* full, char* drive, char* dir, char* fname, char* ext);
