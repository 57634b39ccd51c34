// Text written to the terminal outside the full screen (the message printed
// at exit, errors on standard error): control bytes made visible, so that no
// name or option value can send the terminal a command.
#pragma once

#include <string>

// C0 controls and DEL in caret form ("^[", "^?"); C1 controls (U+0080 to
// U+009F) and bytes that are not UTF-8 as "\xHH"; characters the screen
// shows as stand-ins (format characters such as the bidi controls and
// zero-width joiners, unassigned and private use characters) as "\u202E"
// or "\U0010FFFF". Every other character stays as it is.
std::string VisibleText(const std::string& text);
