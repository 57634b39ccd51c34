// The regular-expression engine of the search: the pattern compiled once for
// PCRE2 (each hit's exact extent within its line) and, where it can take it,
// for vectorscan (a fast scan of whole blocks for where hits may end).
#pragma once

#include <cstddef>
#include <cstdint>

// Compiles pattern, with or without regard to case, as the one pattern in
// use. False, with the library's reason in MessageText, when it does not
// compile; the pattern in use is then none.
bool RegexCompile(const char* pattern, bool caseless);
// Whether a pattern is compiled (tests).
bool RegexReady();
// Whether the block scan takes the pattern (else PCRE2 looks at every line).
bool RegexScans();

// One piece of a line in memory: bytes[0, n), the line's own start at
// bytes[0] when atLineStart, its end just after bytes[n - 1] when atLineEnd.
struct RegexSubject {
    const uint8_t* bytes = nullptr;
    size_t n = 0;
    bool atLineStart = true;
    bool atLineEnd = true;
};

enum class RegexFound { Hit, None, Partial };
// The first non-empty hit that starts at or after from. Partial: a hit may
// start at *at but runs past the piece's end (never when atLineEnd).
RegexFound RegexFirst(const RegexSubject& s, size_t from, size_t* at, size_t* len);

// How many bytes before a start the pattern may look back at.
size_t RegexLookBehind();

// The block scan: a stream over consecutive blocks that reports the first
// place past a given offset where a hit may end. Every hit within a line
// ends at a place it reports (it may report places where no hit is).
void RegexScanOpen();
// Scans the next block; true with *end (bytes from the stream's start) at
// the first end beyond after.
bool RegexScanBlock(const uint8_t* block, size_t n, uint64_t after, uint64_t* end);
void RegexScanClose();

// No pattern, no scan (tests).
void ResetRegex();
