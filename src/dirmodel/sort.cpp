// SortDirList, SortByKeys and the quicksort on the linked entries.
#include "dirmodel/sort.h"

#include <cstddef>
#include <cstdint>
#include <cstring>


namespace {

// The used part of a find record: the fixed fields and the longer name.
size_t UsedBytes(const DirEntry* a, const DirEntry* b) {
    const size_t la = a->find.cchName, lb = b->find.cchName;
    return offsetof(FILEFINDBUF3, achName) + (la > lb ? la : lb) + 1;
}

void Exchange(DirEntry* a, DirEntry* b) {
    unsigned char tmp[sizeof(FILEFINDBUF3)];
    size_t n = UsedBytes(a, b);
    memcpy(tmp, &a->find, n);
    memcpy(&a->find, &b->find, n);
    memcpy(&b->find, tmp, n);
    uint8_t m = a->marked;
    a->marked = b->marked;
    b->marked = m;
}

// The last file or directory: drive entries stay at the end.
DirEntry* LastSortable() {
    DirEntry* last = DirList.tail;
    while (last && IsDriveEntry(last)) last = last->prev;
    return last;
}

}  // namespace

void QuickSortEntries(DirEntry* first, DirEntry* last, CompareFn c, int dir) {
    // The smaller part is sorted by a call, the larger one by the next turn of
    // the loop, so the depth stays below log2 of the entries in any order.
    while (first && last && first->index < last->index) {
        const int32_t mid = static_cast<int32_t>((static_cast<int64_t>(first->index) + last->index) / 2);
        DirEntry* p = first;
        while (p->index < mid) p = p->next;
        DirEntry pivot;
        memcpy(&pivot.find, &p->find, offsetof(FILEFINDBUF3, achName) + p->find.cchName + 1);
        pivot.name = pivot.find.achName;

        DirEntry* left = first;
        DirEntry* right = last;
        int32_t i = first->index, j = last->index;
        // Every entry of the range meets the pivot once in a pass; when all
        // were equal to it, no later pass would move anything.
        bool allEqual = true;
        while (i <= j) {
            for (int r; (r = c(left, &pivot, dir)) != 0;) {
                allEqual = false;
                if (r > 0) break;
                left = left->next;
                ++i;
            }
            for (int r; (r = c(&pivot, right, dir)) != 0;) {
                allEqual = false;
                if (r > 0) break;
                right = right->prev;
                --j;
            }
            if (i <= j) {
                if (c(left, right, dir) != 0) {
                    Exchange(left, right);
                    allEqual = false;
                }
                left = left->next;
                ++i;
                right = right->prev;
                --j;
            }
        }
        if (allEqual) return;
        const bool sortLower = first->index < j;
        const bool sortUpper = i < last->index;
        const int64_t lowerSize = static_cast<int64_t>(j) - first->index;
        const int64_t upperSize = static_cast<int64_t>(last->index) - i;
        if (sortLower && sortUpper) {
            if (lowerSize <= upperSize) {
                QuickSortEntries(first, right, c, dir);
                first = left;
            } else {
                QuickSortEntries(left, last, c, dir);
                last = right;
            }
        } else if (sortLower) {
            last = right;
        } else if (sortUpper) {
            first = left;
        } else {
            return;
        }
    }
}

void SortByKeys(DirEntry* first, DirEntry* last, const char* keys) {
    int dir = 1;
    CompareFn c = nullptr;
    // A character that names no key (the key strings are checked where they
    // are set) is passed over.
    while (*keys && !(c = KeyComparison(*keys, &dir))) ++keys;
    if (!c) return;
    QuickSortEntries(first, last, c, dir);
    const char* rest = keys + 1;
    if (!*rest) return;
    DirEntry* g = first;
    for (;;) {
        DirEntry* end = g;
        while (end != last && c(g, end->next, dir) == 0) end = end->next;
        if (end != g) SortByKeys(g, end, rest);
        if (end == last) break;
        g = end->next;
    }
}

SortNeed SortNeeded(const char* keys) {
    if (!keys || !*keys) return SortNone;
    const DirEntry* last = LastSortable();
    if (!last) return SortNone;
    return last == DirList.head ? SortSingle : SortMany;
}

void SortDirList(const char* keys) {
    if (SortNeeded(keys) != SortMany) return;
    SortByKeys(DirList.head, LastSortable(), keys);
}
