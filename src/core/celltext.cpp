// Measuring, cutting and writing UTF-8 text as cells.
#include "core/celltext.h"

#include <algorithm>
#include <atomic>

#include <utf8proc.h>

#include "core/geometry.h"
#include "platform/cellchar.h"
#include "platform/charclass.h"

namespace {

// The most marks kept on one character; more are read and not shown.
constexpr size_t kMaxMarks = 7;

// Decodes one character at text; 0 when the bytes are no valid UTF-8 (the
// caller then shows one byte).
size_t Decode(std::string_view text, utf8proc_int32_t* u) {
    // Two- and three-byte characters (every script but the emoji) are read
    // here; the library checks the rest.
    const auto* b = reinterpret_cast<const uint8_t*>(text.data());
    const size_t size = text.size();
    if (size >= 2 && b[0] >= 0xC2 && b[0] <= 0xDF && (b[1] & 0xC0) == 0x80) {
        *u = ((b[0] & 0x1F) << 6) | (b[1] & 0x3F);
        return 2;
    }
    if (size >= 3 && b[0] >= 0xE0 && b[0] <= 0xEF && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80 &&
        (b[0] != 0xE0 || b[1] >= 0xA0) && (b[0] != 0xED || b[1] < 0xA0)) {
        *u = ((b[0] & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F);
        return 3;
    }
    const utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                                static_cast<utf8proc_ssize_t>(text.size()), u);
    return n <= 0 ? 0 : static_cast<size_t>(n);
}

// One cell for a byte shown on its own: a control or no valid UTF-8.
TextUnit ByteStandIn(uint8_t byte) { return TextUnit{1, 1, kStandInCell | byte}; }

// One cell for a character not shown as itself: a broken bar for the
// invisible ones (joiners, bidi controls, byte order marks, separators),
// the replacement character for the rest (controls, unassigned, private
// use, jamo vowels and finals, widths the terminals do not agree on).
TextUnit CharStandIn(utf8proc_int32_t u, size_t bytes) {
    const char32_t glyph = IsFormatCharacter(static_cast<char32_t>(u)) ? U'\u00A6' : U'\uFFFD';
    return TextUnit{static_cast<uint32_t>(bytes), 1, kStandInCell | UnicodeCellCode(glyph)};
}

// Whether a character beginning with the bytes b0 b1 may take no cell (a
// mark, a joiner): false only when no character with that start does.
// Found from the widths the first time a start is met (at most 4,096
// characters share one), so the common case, a character followed by
// another that takes cells, needs no second decoding.
bool MayBeZeroWidth(uint8_t b0, uint8_t b1) {
    if (b0 < 0xC2 || b0 > 0xF4 || (b1 & 0xC0) != 0x80) return true;  // the decoder decides
    static std::atomic<uint8_t> known[65536];  // 0 not yet known, 1 may be, 2 never
    std::atomic<uint8_t>& k = known[(b0 << 8) | b1];
    const uint8_t seen = k.load(std::memory_order_relaxed);
    if (seen != 0) return seen == 1;
    char32_t first = 0, count = 1;
    if (b0 < 0xE0) {
        first = static_cast<char32_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
    } else if (b0 < 0xF0) {
        first = static_cast<char32_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6));
        count = 64;
    } else {
        first = static_cast<char32_t>(((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12));
        count = 4096;
    }
    bool maybe = false;
    for (char32_t u = first; u < first + count && !maybe; ++u)
        maybe = u <= 0x10FFFF && utf8proc_charwidth(static_cast<utf8proc_int32_t>(u)) == 0;
    k.store(maybe ? 1 : 2, std::memory_order_relaxed);
    return maybe;
}

// A printable ASCII byte with no mark after it: one cell, its own code.
inline bool Plain(std::string_view text, size_t pos) {
    const auto b = static_cast<uint8_t>(text[pos]);
    return b >= 0x20 && b < 0x7F && (pos + 1 >= text.size() || static_cast<uint8_t>(text[pos + 1]) < 0x80);
}

}  // namespace

void ReadTextUnit(std::string_view text, bool wantCode, TextUnit* unit) {
    const auto first = static_cast<uint8_t>(text[0]);
    char32_t points[kMaxMarks + 1];
    size_t count = 0;
    size_t n = 1;
    uint8_t cells = 1;
    bool emoji = false;
    if (first < 0x80) {
        // A control takes no marks.
        if (first < 0x20 || first == 0x7F) {
            *unit = ByteStandIn(first);
            return;
        }
        points[count++] = first;
    } else {
        utf8proc_int32_t u = 0;
        n = Decode(text, &u);
        if (n == 0) {
            *unit = ByteStandIn(first);
            return;
        }
        if (!ShownAsItself(static_cast<char32_t>(u))) {
            *unit = CharStandIn(u, n);
            return;
        }
        const int width = utf8proc_charwidth(u);
        if (width == 0) points[count++] = U' ';  // a mark with nothing before it stands on a blank
        points[count++] = static_cast<char32_t>(u);
        cells = width == 2 ? 2 : 1;
        emoji = IsEmojiBase(static_cast<char32_t>(u));
    }
    // The zero-width characters after it: marks join it; joiners and tags
    // inside an emoji sequence are taken and show nothing, so that every
    // terminal draws the sequence as the parts we counted. Anything else
    // (a joiner between letters, a bidi control) is a unit of its own.
    while (n < text.size() && static_cast<uint8_t>(text[n]) >= 0x80) {
        if (n + 1 >= text.size() || !MayBeZeroWidth(static_cast<uint8_t>(text[n]), static_cast<uint8_t>(text[n + 1])))
            break;
        utf8proc_int32_t next = 0;
        const size_t m = Decode(text.substr(n), &next);
        if (m == 0 || utf8proc_charwidth(next) != 0) break;
        const auto c = static_cast<char32_t>(next);
        if (JoinsAsMark(c)) {
            if (count <= kMaxMarks) points[count++] = c;
        } else if (!(emoji && IsFormatCharacter(c))) {
            break;
        }
        n += m;
    }
    char32_t code = first < 0x80 ? first : U' ';
    if (wantCode) code = count > 1 ? ClusterCellCode(points, count) : first < 0x80 ? first : UnicodeCellCode(points[0]);
    *unit = TextUnit{static_cast<uint32_t>(n), cells, code};
}

int TextCells(std::string_view text) {
    int cells = 0;
    while (!text.empty()) {
        if (Plain(text, 0)) {
            ++cells;
            text.remove_prefix(1);
            continue;
        }
        const TextUnit unit = NextTextUnit(text, false);
        cells += unit.cells;
        text.remove_prefix(unit.bytes);
    }
    return cells;
}

size_t FitCells(std::string_view text, int width, int* cells) {
    size_t pos = 0;
    int used = 0;
    while (pos < text.size()) {
        const TextUnit unit = Plain(text, pos) ? TextUnit{} : NextTextUnit(text.substr(pos), false);
        if (used + unit.cells > width) break;
        used += unit.cells;
        pos += unit.bytes;
    }
    if (cells) *cells = used;
    return pos;
}

size_t TailStart(std::string_view text, int width) {
    // Units are found from the front: a mark belongs to what precedes it.
    const int total = TextCells(text);
    if (total <= width) return 0;
    int skip = total - width;  // cells to leave out at the front
    size_t pos = 0;
    while (pos < text.size() && skip > 0) {
        const TextUnit unit = Plain(text, pos) ? TextUnit{} : NextTextUnit(text.substr(pos), false);
        skip -= unit.cells;
        pos += unit.bytes;
    }
    // Zero-cell pieces right after the cut belong to nothing shown.
    while (pos < text.size()) {
        const auto c = static_cast<uint8_t>(text[pos]);
        if (c < 0x80) break;
        const TextUnit unit = NextTextUnit(text.substr(pos), false);
        if (unit.cells != 0) break;
        pos += unit.bytes;
    }
    return pos;
}

int PutText(Cell* cells, int width, std::string_view text, uint8_t attr) {
    int x = 0;
    size_t pos = 0;
    const size_t size = text.size();
    while (pos < size && x < width) {
        if (Plain(text, pos)) {
            cells[x++] = Cell{static_cast<uint8_t>(text[pos]), attr};
            ++pos;
            continue;
        }
        const TextUnit unit = NextTextUnit(text.substr(pos));
        pos += unit.bytes;
        if (unit.cells == 0) continue;
        if (unit.cells == 2) {
            if (x + 1 >= width) {
                cells[x++] = Cell{kCutWide, attr};
                break;
            }
            cells[x++] = Cell{unit.code, attr};
            cells[x++] = Cell{kWideTail, attr};
        } else {
            cells[x++] = Cell{unit.code, attr};
        }
    }
    return x;
}

int WriteText(uint16_t row, uint16_t col, int width, std::string_view text, uint8_t attr, bool pad) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    if (row >= g.Rows || col >= g.Cols || width <= 0) return 0;
    width = std::min(width, g.Cols - col);
    Cell* cells = &LvbAt(row, col);
    const int used = PutText(cells, width, text, attr);
    if (pad)
        for (int x = used; x < width; ++x) cells[x] = Cell{' ', attr};
    return used;
}
