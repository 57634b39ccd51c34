// The search prompt's history.
#include "viewer/searchhistory.h"

#include <algorithm>
#include <utility>

// Keeps distinct, non-empty patterns in a fixed array, oldest first, with the first count items in
// use.
SearchHistoryRecord SearchHistory;

void RememberPattern(const char* pattern) {
    SearchHistoryRecord& h = SearchHistory;
    if (pattern[0] == '\0') return;
    std::string* end = h.items + h.count;
    std::string* old = std::find(h.items, end, pattern);
    if (old != end) {
        // With A B C held, B again gives A C B; count stays.
        std::rotate(old, old + 1, end);
        return;
    }
    if (h.count == kSearchHistorySize) {
        // The oldest lands in the last slot, where pattern overwrites it.
        std::rotate(h.items, h.items + 1, end);
        h.items[h.count - 1] = pattern;
        return;
    }
    h.items[h.count++] = pattern;
}

void ResetSearchHistory() {
    for (std::string& s : SearchHistory.items) s.clear();
    SearchHistory.count = 0;
}
