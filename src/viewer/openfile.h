// Opening and closing the file on the file screen.
#pragma once

// Opens CurrentPath.fullPath, sizes it, resets FileView and starts the line
// count. 0, or 1 with the reason in MessageText (nothing left open). A
// counter that cannot be started sets *fatal as well.
int OpenViewFile(bool* fatal = nullptr);
// Closes the file and tells its line count to stop.
void CloseViewFile();
