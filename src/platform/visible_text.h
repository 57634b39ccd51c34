// Text written to the terminal outside the full screen (the message printed
// at exit, errors on standard error): control bytes made visible, so that no
// name or option value can send the terminal a command.
#pragma once

#include <string>

// C0 controls and DEL in caret form ("^[", "^?"); C1 controls (U+0080 to
// U+009F) and bytes that are not UTF-8 as "\xHH". Everything else, UTF-8
// characters included, stays as it is.
std::string VisibleText(const std::string& text);
