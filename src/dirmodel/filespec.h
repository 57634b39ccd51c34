// Filespecs, as given at start-up or with the P key: a directory or drive
// (the directory screen shows it), one file (the file screen shows it) or a
// wildcard pattern (the file screen shows each matching file in turn).
#pragma once

// Makes the filespec's drive and directory current, fills CurrentPath and
// selects the next screen through RunState (DirScreen, FileListMode or
// neither). 0 done; 1 the pattern matched nothing (its directory is shown);
// 2 the filespec cannot be used. MessageText holds the reason.
int OpenFilespec(const char* spec);
// Asks for a new filespec and opens it; on an unusable one KALVO stays where
// it was. 0 when one was taken, 1 when the answer was empty.
int NewFilespec();
