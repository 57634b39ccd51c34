// Fixed-width layout of texts in rows: padding and centring.
#pragma once

#include <cstddef>

// Fills text (a buffer of at least length + 1 bytes) with fill up to length
// characters. A text of length or more characters is left as it is.
void PadRight(char* text, size_t length, char fill);
// Moves a shorter text right so that it ends at length, fill in front.
void PadLeft(char* text, size_t length, char fill);
// Adds fill alternately at the end and at the front up to width; an odd
// surplus goes to the end.
void CenterText(char* text, size_t width, char fill);
