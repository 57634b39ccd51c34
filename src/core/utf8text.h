// UTF-8 helpers for typed and compared text: encoding one character,
// stepping back one character, and comparison with full case folding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes the UTF-8 of u into out (4 bytes of room); returns its length, 0
// for a value that is no character.
size_t EncodeUtf8(char32_t u, char* out);

// Start of the last character of text: the lead byte of a valid UTF-8
// sequence that ends the text, else its last byte. 0 for an empty text.
size_t LastCharStart(std::string_view text);

// Case folding: every letter that has a case is compared in its folded
// form (full folding, so "ß" is "ss" and "ŉ" is "ʼn"); bytes that are no
// valid UTF-8 stand for themselves. No normalisation: a precomposed "é"
// and "e" with a combining accent differ, as they differ on disk.
//
// <0, 0, >0 like strcmp, comparing the folded texts.
int CompareFolded(std::string_view a, std::string_view b);
// Whether the folded text begins with the folded prefix.
bool StartsWithFolded(std::string_view text, std::string_view prefix);
// The folded text itself.
std::string FoldText(std::string_view text);
