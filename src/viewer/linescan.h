// The line scans through the window: where the next line starts, where the
// previous one starts, and where the file's last line starts, by the
// line-end rules (CR, LF, CR LF once, LF CR twice).
#pragma once

#include <cstdint>

enum class ScanResult { Found, None, OverBudget };

// No budget: scan as far as it takes.
constexpr uint64_t kNoBudget = ~uint64_t{0};

// From the line start s: the start of the next line. None at the end of the
// file, and also when the next line would start on the file's last byte.
// OverBudget when more than budget bytes were looked at without an answer.
ScanResult NextLineStart(uint64_t s, uint64_t* next, uint64_t budget = kNoBudget);
// From the line start s (LastOffset + 1 counts as one when the file ends
// with a line end): the start of the previous line. None at offset 0.
ScanResult PrevLineStart(uint64_t s, uint64_t* prev, uint64_t budget = kNoBudget);
// Just after the file's last line end; 0 when it has none. Found backwards
// from the end of the file, never waiting for the line count.
uint64_t LastLineStart();
// The first CR or LF at or after from and before limit: true with its
// offset. The block at hand is looked at through the window, the rest with
// the far scan (big reads, holes passed over).
bool FindLineEnd(uint64_t from, uint64_t limit, uint64_t* at);
