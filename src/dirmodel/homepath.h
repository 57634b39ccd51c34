// "~" at the start of a typed path: the home directory, as the shell has it.
#pragma once

#include <cstddef>
#include <string>

// "~", "~/rest" or "~\rest" with the home directory (HOME, in KALVO form)
// in place of the "~"; anything else, "~user" included, as it stands.
std::string ExpandHome(const std::string& typed);
// ExpandHome on a fixed buffer of cap bytes; a result that does not fit
// leaves the text as typed. True when it changed.
bool ExpandHomeIn(char* text, size_t cap);
