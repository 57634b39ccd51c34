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
// Several files named one by one (KALVO paths, relative ones taken from the
// current directory), viewed in turn in the order given as the matches of a
// pattern are; a name that does not exist stays in the list and is reported
// in its turn. The first existing file's directory (else the current one)
// becomes current and is shown when the sequence ends. Returns as
// OpenFilespec does for that directory.
int OpenFileList(const std::vector<std::string>& files);
