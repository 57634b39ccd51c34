// The patterns searched for since KALVO started, the newest last: the
// search prompt's Up and Down step through them.
#pragma once

#include <cstddef>
#include <string>

constexpr size_t kSearchHistorySize = 20;

struct SearchHistoryRecord {
    std::string items[kSearchHistorySize];
    size_t count = 0;
};
extern SearchHistoryRecord SearchHistory;

// Keeps pattern as the newest; one that was there already moves up, and
// the oldest goes when the history is full.
void RememberPattern(const char* pattern);
// Nothing remembered (tests).
void ResetSearchHistory();
