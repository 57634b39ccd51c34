// The comparisons of the directory sort.
#include "dirmodel/sortcompare.h"

#include <array>
#include <cstdint>

#include "core/utf8text.h"

namespace {

// The ASCII letters; the rest of UTF-8 is folded by CompareFolded.
constexpr std::array<uint8_t, 256> MakeLowerTable() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint8_t>(i >= 'A' && i <= 'Z' ? i + 32 : i);
    return t;
}
constexpr std::array<uint8_t, 256> kLower = MakeLowerTable();

template <typename T>
int Sign(T a, T b) {
    return (a > b) - (a < b);
}

// Lowered bytes up to the first difference; a text that ends first is the
// smaller, as if it ended in NUL. From the first byte beyond ASCII on, the
// texts compare with full case folding (ASCII names never pay for it).
int CompareNoCase(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if ((static_cast<uint8_t>(a[i]) | static_cast<uint8_t>(b[i])) & 0x80) {
            return CompareFolded(a.substr(i), b.substr(i));
        }
        int d = kLower[static_cast<uint8_t>(a[i])] - kLower[static_cast<uint8_t>(b[i])];
        if (d != 0) return d;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -kLower[static_cast<uint8_t>(b[n])] : kLower[static_cast<uint8_t>(a[n])];
}

std::string_view NameOf(const DirEntry* e) { return std::string_view(e->name, e->cchName); }

int Directed(int plain, int dir) { return plain == 0 ? 0 : (plain > 0 ? dir : -dir); }

// The stored year counts 80 for 1980 and wraps after 2027; dates compare by
// the true year, so 2028 and later stay newer than the years before.
int TrueYear(const FDATE& d) { return (d.year + 48) % 128; }

}  // namespace

int CompareKind(const DirEntry* a, const DirEntry* b, int dir) {
    // A directory is the smaller of the two.
    return Directed(Sign(!IsDirectoryEntry(a), !IsDirectoryEntry(b)), dir);
}

int CompareFname(const DirEntry* a, const DirEntry* b, int dir) {
    return Directed(CompareNoCase(SortBaseName(NameOf(a)), SortBaseName(NameOf(b))), dir);
}

int CompareExt(const DirEntry* a, const DirEntry* b, int dir) {
    return Directed(CompareNoCase(SortExtension(NameOf(a)), SortExtension(NameOf(b))), dir);
}

int CompareSize(const DirEntry* a, const DirEntry* b, int dir) {
    return Directed(Sign(a->find.cbFile, b->find.cbFile), dir);
}

int CompareDate(const DirEntry* a, const DirEntry* b, int dir) {
    const FDATE& x = a->find.fdateLastWrite;
    const FDATE& y = b->find.fdateLastWrite;
    int plain = Sign(TrueYear(x), TrueYear(y));
    if (plain == 0) plain = Sign<int>(x.month, y.month);
    if (plain == 0) plain = Sign<int>(x.day, y.day);
    return Directed(plain, dir);
}

int CompareTime(const DirEntry* a, const DirEntry* b, int dir) {
    const FTIME& x = a->find.ftimeLastWrite;
    const FTIME& y = b->find.ftimeLastWrite;
    int plain = Sign<int>(x.hours, y.hours);
    if (plain == 0) plain = Sign<int>(x.minutes, y.minutes);
    return Directed(plain, dir);
}

int CompareAttr(const DirEntry* a, const DirEntry* b, int dir) {
    return Directed(Sign(a->find.attrFile & ~FILE_DIRECTORY, b->find.attrFile & ~FILE_DIRECTORY), dir);
}

CompareFn KeyComparison(char key, int* dir) {
    *dir = key >= 'a' && key <= 'z' ? 1 : -1;
    switch (key) {
        case 'k': case 'K': return CompareKind;
        case 'f': case 'F': return CompareFname;
        case 'e': case 'E': return CompareExt;
        case 's': case 'S': return CompareSize;
        case 'd': case 'D': return CompareDate;
        case 't': case 'T': return CompareTime;
        case 'a': case 'A': return CompareAttr;
        default: return nullptr;
    }
}
