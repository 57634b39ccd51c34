// Composing messages into MessageText and other fixed text buffers without
// ever writing past their end; a text that does not fit ends in "...".
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/messagetext.h"

char MessageText[kMessageSize] = "";

namespace {

// text holds size - 1 bytes: "..." ends it, in place of its last three
// bytes and of the rest of a UTF-8 character that they would cut.
void MarkCut(char* text, size_t size) {
    if (size < 4) return;
    size_t at = size - 4;
    auto continuation = [&](size_t i) { return (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80; };
    size_t lead = at;
    for (int i = 0; i < 3 && lead > 0 && continuation(lead); ++i) --lead;
    if (static_cast<uint8_t>(text[lead]) >= 0xC0) at = lead;  // else stray bytes, no character to keep whole
    std::memset(text + at, '.', 3);
    text[at + 3] = '\0';
}

}  // namespace

void AppendCut(char* text, size_t size, const char* add) {
    if (size == 0) return;
    size_t len = strnlen(text, size);
    if (len >= size) {
        len = size - 1;
        text[len] = '\0';
    }
    const size_t room = size - 1 - len;
    const size_t addLen = std::strlen(add);
    const size_t take = addLen < room ? addLen : room;
    std::memmove(text + len, add, take);
    text[len + take] = '\0';
    if (addLen > room) MarkCut(text, size);
}

// Both format into a buffer of their own first, so that MessageText may
// itself be one of the arguments.
void MessageSet(const char* format, ...) {
    char piece[kMessageSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (n < 0) piece[0] = '\0';
    std::memcpy(MessageText, piece, sizeof piece);
    if (n >= static_cast<int>(kMessageSize)) MarkCut(MessageText, kMessageSize);
}

void MessageAppend(const char* format, ...) {
    char piece[kMessageSize];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(piece, sizeof piece, format, args);
    va_end(args);
    if (n < 0) return;
    AppendCut(MessageText, kMessageSize, piece);
    if (n >= static_cast<int>(kMessageSize)) MarkCut(MessageText, kMessageSize);
}
