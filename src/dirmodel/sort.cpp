// SortDirList: the quicksort of the listing, one key at a time over the
// groups of entries the keys before it found equal. The list is sorted as
// an array of its entries by position (so a pivot is found without a walk
// and two entries trade places by trading two pointers) and linked again
// in the new order. Only the signs of the comparisons steer the sort, so
// the order that comes out is the one exchanging whole records along the
// links would give.
#include "dirmodel/sort.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dirmodel/allocblock.h"
#include "dirmodel/entryinfo.h"
#include "platform/sync.h"

namespace {

// The last file or directory: drive entries stay at the end.
DirEntry* LastSortable() {
    DirEntry* last = DirList.tail;
    while (last && IsDriveEntry(last)) last = last->prev;
    return last;
}

// Keys that compare the find fields need them filled for every entry.
bool KeysNeedFields(const char* keys) { return std::strpbrk(keys, "sSdDtTaA") != nullptr; }

// One place of the array: the entry and, for the key being sorted by, the
// first 18 bytes of the compared text lowered, so that most comparisons are
// decided without reaching the entry (whose memory the sort would otherwise
// touch at random).
struct Slot {
    DirEntry* e;
    uint64_t high;  // bytes 0 to 8, seven bits each
    uint64_t low;   // bytes 9 to 17
};

// Not a prefix: the text has a byte beyond ASCII early on, or the key
// compares something else. Real prefixes never have the top bit set.
constexpr uint64_t kNoPrefix = ~uint64_t{0};
constexpr size_t kPrefixBytes = 18;

// The text's first 18 bytes lowered, seven bits each, big-endian, zeros
// after its end (no byte of a name is 0): the pair compares as the texts'
// first 18 bytes do under the name comparison, a text that ends first being
// the smaller. A text beyond ASCII there has none.
void SetPrefix(Slot& s, std::string_view text) {
    uint64_t word[2] = {0, 0};
    for (size_t i = 0; i < kPrefixBytes; ++i) {
        uint8_t b = 0;
        if (i < text.size()) {
            b = static_cast<uint8_t>(text[i]);
            if (b & 0x80) {
                s.high = s.low = kNoPrefix;
                return;
            }
            if (b >= 'A' && b <= 'Z') b = static_cast<uint8_t>(b + 32);
        }
        uint64_t& w = word[i / 9];
        w = (w << 7) | b;
    }
    s.high = word[0];
    s.low = word[1];
}

struct Key {
    CompareFn c;
    int dir;
    bool whole;  // the prefix is the whole compared property
    // The comparison's sign from the prefixes where they decide it.
    int operator()(const Slot& a, const Slot& b) const {
        if (a.e == b.e) return 0;
        if (a.high != kNoPrefix && b.high != kNoPrefix) {
            if (a.high != b.high) return a.high < b.high ? -dir : dir;
            if (a.low != b.low) return a.low < b.low ? -dir : dir;
            // Equal, and both ended within the prefix: equal texts.
            if (whole || (a.low & 0x7F) == 0) return 0;
        }
        return c(a.e, b.e, dir);
    }
};

// The whole property a comparison other than the names' compares, as a
// number that orders as it does (the fields are read before such a sort).
uint64_t WholeKey(const DirEntry* e, CompareFn c) {
    const EntryFind& f = e->find;
    if (c == CompareKind) return IsDirectoryEntry(e) ? 0 : 1;  // directories first
    if (c == CompareSize) return f.cbFile;  // a size with the top bit set is no prefix
    if (c == CompareDate) {
        const uint64_t trueYear = (f.fdateLastWrite.year + 48u) % 128u;  // 80 stands for 1980
        return trueYear << 9 | uint64_t{f.fdateLastWrite.month} << 5 | f.fdateLastWrite.day;
    }
    if (c == CompareTime) return uint64_t{f.ftimeLastWrite.hours} << 6 | f.ftimeLastWrite.minutes;
    if (c == CompareAttr) return f.attrFile & ~uint32_t{FILE_DIRECTORY};
    return kNoPrefix;
}

// The prefixes of a range for comparison c; true when they are the whole
// of what c compares.
bool SetPrefixes(Slot* at, int32_t first, int32_t last, CompareFn c) {
    for (int32_t p = first; p <= last; ++p) {
        Slot& s = at[p - 1];
        const std::string_view name(s.e->name, s.e->cchName);
        if (c == CompareFname) {
            SetPrefix(s, SortBaseName(name));
        } else if (c == CompareExt) {
            SetPrefix(s, SortExtension(name));
        } else {
            s.high = WholeKey(s.e, c);
            s.low = 0;
        }
    }
    return c != CompareFname && c != CompareExt;
}

// Positions are 1-based as the entries' indexes: position p is at[p - 1].
struct Positions {
    Slot* at;
    const Slot& operator[](int64_t p) const { return at[p - 1]; }
    void Swap(int64_t p, int64_t q) const {
        const Slot t = at[p - 1];
        at[p - 1] = at[q - 1];
        at[q - 1] = t;
    }
};

void QuickSort(const Positions& a, int32_t first, int32_t last, const Key& c) {
    // The smaller part is sorted by a call, the larger one by the next turn of
    // the loop, so the depth stays below log2 of the entries in any order.
    while (first < last) {
        const int32_t mid = static_cast<int32_t>((static_cast<int64_t>(first) + last) / 2);
        const Slot pivot = a[mid];
        int32_t i = first, j = last;
        // Every entry of the range meets the pivot once in a pass; when all
        // were equal to it, no later pass would move anything.
        bool allEqual = true;
        while (i <= j) {
            for (int r; (r = c(a[i], pivot)) != 0;) {
                allEqual = false;
                if (r > 0) break;
                ++i;
            }
            for (int r; (r = c(pivot, a[j])) != 0;) {
                allEqual = false;
                if (r > 0) break;
                --j;
            }
            if (i <= j) {
                if (c(a[i], a[j]) != 0) {
                    a.Swap(i, j);
                    allEqual = false;
                }
                ++i;
                --j;
            }
        }
        if (allEqual) return;
        const bool sortLower = first < j;
        const bool sortUpper = i < last;
        const int64_t lowerSize = static_cast<int64_t>(j) - first;
        const int64_t upperSize = static_cast<int64_t>(last) - i;
        if (sortLower && sortUpper) {
            if (lowerSize <= upperSize) {
                QuickSort(a, first, j, c);
                first = i;
            } else {
                QuickSort(a, i, last, c);
                last = j;
            }
        } else if (sortLower) {
            last = j;
        } else if (sortUpper) {
            first = i;
        } else {
            return;
        }
    }
}

void SortByKeys(const Positions& a, int32_t first, int32_t last, const char* keys) {
    int dir = 1;
    CompareFn c = nullptr;
    // A character that names no key (the key strings are checked where they
    // are set) is passed over.
    while (*keys && !(c = KeyComparison(*keys, &dir))) ++keys;
    if (!c) return;
    const bool whole = SetPrefixes(a.at, first, last, c);
    const Key key{c, dir, whole};
    QuickSort(a, first, last, key);
    const char* rest = keys + 1;
    if (!*rest) return;
    int32_t g = first;
    for (;;) {
        int32_t end = g;
        while (end != last && key(a[g], a[end + 1]) == 0) ++end;
        if (end != g) SortByKeys(a, g, end, rest);
        if (end == last) break;
        g = end + 1;
    }
}

// The links, indexes and page top once the array holds the new order.
void Relink(const Slot* at, int32_t count) {
    const int32_t topIndex = DirList.pageTop ? DirList.pageTop->index : 1;
    for (int32_t k = 0; k < count; ++k) {
        DirEntry* e = at[k].e;
        e->index = k + 1;
        e->prev = k > 0 ? at[k - 1].e : nullptr;
        e->next = k + 1 < count ? at[k + 1].e : nullptr;
    }
    DirList.head = at[0].e;
    DirList.tail = at[count - 1].e;
    if (DirList.pageTop) DirList.pageTop = at[topIndex - 1].e;
}

}  // namespace

SortNeed SortNeeded(const char* keys) {
    if (!keys || !*keys) return SortNone;
    const DirEntry* last = LastSortable();
    if (!last) return SortNone;
    return last == DirList.head ? SortSingle : SortMany;
}

void SortDirList(const char* keys) {
    if (SortNeeded(keys) != SortMany) return;
    if (KeysNeedFields(keys)) SettleAllEntries();
    const int32_t count = DirList.count;
    auto* at = static_cast<Slot*>(AllocBlock(sizeof(Slot) * static_cast<size_t>(count)));
    // Without room for the array the list keeps its order, and the page
    // shows why.
    if (!at) return;
    int32_t k = 0;
    for (DirEntry* e = DirList.head; e && k < count; e = e->next) at[k++] = Slot{e, kNoPrefix, kNoPrefix};
    SortByKeys(Positions{at}, 1, LastSortable()->index, keys);
    Relink(at, k);
    DosFreeMem(at);
}
