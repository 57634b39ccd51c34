// MessageText, the shared buffer in which failing code composes its reason
// for the caller to show, and the helpers that compose into it. A message
// left in it is pending until a screen shows it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os2types.h"

constexpr size_t kMessageSize = 200;  // 199 characters and the terminator
extern char MessageText[kMessageSize];

// mode 1 puts the words for rc into text, 2 appends them; text holds
// kMessageSize bytes.
void OsErrorText(APIRET rc, char* text, const char* callName, int mode);

// Composing into MessageText without ever writing past it.
void MessageSet(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MessageAppend(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends add to text (a buffer of size bytes); what does not fit is cut
// and the cut marked by "..." at the end, so a cut number never reads as
// another one.
void AppendCut(char* text, size_t size, const char* add);
