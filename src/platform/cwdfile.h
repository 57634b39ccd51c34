// Handing the directory KALVO ended in to the shell that started it: its
// host path written to a file the shell reads (--cwd-file, KALVO_CWD_FILE).
#pragma once

#include <string>

// Writes the host path of the KALVO directory dir to file, replacing what
// the file held, with no line end. False when the directory has no host
// path or the file cannot be written.
bool WriteCwdFile(const std::string& file, const std::string& dir);
