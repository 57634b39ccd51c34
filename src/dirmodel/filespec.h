// Filespecs, as given at start-up or with the P key: a directory or drive
// (the directory screen shows it), one file (the file screen shows it) or a
// wildcard pattern (the file screen shows each matching file in turn).
#pragma once

#include <string>
#include <vector>

// Makes the filespec's drive and directory current, fills CurrentPath and
// selects the next screen through RunState (DirScreen, FileListMode or
// neither). 0 done; 1 the pattern matched nothing (its directory is shown);
// 2 the filespec cannot be used. MessageText holds the reason. Recording the
// directory in the history is the caller's (GoToFilespec).
int OpenFilespec(const char* spec);
// Several files named one by one (absolute KALVO paths), viewed in turn in
// the order given as the matches of a pattern are: the first one's
// directory becomes current and is shown when the sequence ends. Returns as
// OpenFilespec does for the first file.
int OpenFileList(const std::vector<std::string>& files);
