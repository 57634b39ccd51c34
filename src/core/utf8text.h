// UTF-8 helpers for typed and compared text: encoding one character,
// stepping back one character, and comparison with full case folding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes the UTF-8 of u into out (4 bytes of room); returns its length, 0
// for a value that is no character.
size_t EncodeUtf8(char32_t u, char* out);

// Bytes of the valid UTF-8 character at the start of text, with its value
// in *u; 0 when the bytes there are no valid UTF-8.
size_t DecodeUtf8(std::string_view text, char32_t* u);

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
// Every letter in its simple upper case (ß stays ß); bytes that are no
// valid UTF-8 stay as they are.
std::string UpperText(std::string_view text);

// The most code points one character folds to.
constexpr int kMaxFolded = 8;
// The folding of one character into out; returns how many code points.
int FoldChar(char32_t u, char32_t out[kMaxFolded]);
// leads[b] is set for every byte b that begins a character whose folding
// begins with first (a folded code point; 0x110000 + b stands for the
// invalid byte b, which only that byte matches).
void FoldStartLeadBytes(char32_t first, bool leads[256]);
