// Padding and centring of row texts.
#include "core/text.h"

#include <cstring>

// Pads texts in place, so the caller's buffer must hold the full width and the terminator.
void PadRight(char* text, size_t length, char fill) {
    size_t n = std::strlen(text);
    if (n >= length) return;
    std::memset(text + n, fill, length - n);
    text[length] = '\0';
}

void PadLeft(char* text, size_t length, char fill) {
    const size_t n = std::strlen(text);
    if (n >= length) return;
    const size_t shift = length - n;
    // The two ranges may overlap, and n + 1 takes the terminator along.
    std::memmove(text + shift, text, n + 1);
    std::memset(text, fill, shift);
}

void CenterText(char* text, size_t width, char fill) {
    size_t n = std::strlen(text);
    while (n < width) {
        text[n++] = fill;
        text[n] = '\0';
        // "ab" to width 5 with '*' goes "ab*", "*ab*", "*ab**".
        if (n < width) {
            std::memmove(text + 1, text, n + 1);
            text[0] = fill;
            ++n;
        }
    }
}
