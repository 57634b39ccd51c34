// Filespecs, as given at start-up or with the P key: a directory or drive
// (the directory screen shows it), one file (the file screen shows it) or a
// wildcard pattern (the file screen shows each matching file in turn).
#pragma once

// Makes the filespec's drive and directory current, fills CurrentPath and
// selects the next screen through RunState (DirScreen, FileListMode or
// neither). 0 done; 1 the pattern matched nothing (its directory is shown);
// 2 the filespec cannot be used. MessageText holds the reason. Recording the
// directory in the history is the caller's (GoToFilespec).
int OpenFilespec(const char* spec);
