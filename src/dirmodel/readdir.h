// ReadDirectory: the directory of CurrentPath into the DirList, sorted, with
// the paging fields re-established from the cursor.
#pragma once

// 0 done, 1 failed, 2 the directory itself cannot be searched (gone, or not
// readable); MessageText holds the reason. The caller has emptied the list
// with FreeDirList and set columns and cursor.
int ReadDirectory();
// Forgets that the program has read a directory, so the next sort runs
// without its message, as on the first read (tests).
void ResetReadDirectory();
