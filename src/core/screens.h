// The screens the mode loop runs; each returns 0 to go on, non-zero when the
// program must end with the reason in MessageText.
#pragma once

int RunDirScreen();
int ViewFileList();
int ViewFile();
