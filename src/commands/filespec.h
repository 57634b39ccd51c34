// Going to a filespec, as given at start-up or with the P key of both
// screens: the place is opened and its directory recorded in the history.
#pragma once

#include <string>
#include <vector>

// OpenFilespec, then the directory made current recorded in the history.
// 0 done; 1 the pattern matched nothing (its directory is shown); 2 the
// filespec cannot be used or the history entry not made. MessageText holds
// the reason.
int GoToFilespec(const char* spec);
// The paths of the command line: none (the current directory), one
// filespec, or several files viewed in turn (OpenFileList); then as
// GoToFilespec.
int GoToFiles(const std::vector<std::string>& specs);
// Asks for a new filespec and goes to it; on an unusable one KALVO stays
// where it was. 0 when one was taken, 1 when the answer was empty.
int NewFilespec();
