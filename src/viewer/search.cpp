// The search. It reads forward through the window a block at a time, looking
// for the pattern's first byte and comparing from there, and counts the line
// ends it passes (the holes of sparse files, which hold neither, are passed
// over unread); the line holding the hit becomes the top line, exactly as a
// walk line by line from the top line would find it. Matches never span a
// line end, and the file's last byte is never searched as a line of its own,
// because the top never starts there.
#include "viewer/search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "core/utf8text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "screen/header.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "viewer/cellruns.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/lineends.h"
#include "viewer/lineindex.h"
#include "viewer/regex.h"
#include "viewer/regexfind.h"
#include "viewer/searchhistory.h"
#include "viewer/linememo.h"
#include "viewer/textunits.h"
#include "viewer/window.h"

char SearchText[kSearchTextSize] = "";
uint64_t SearchFrom = 0;
uint64_t LastHitLine = 0;

namespace {

// Blocks searched between two moves of the scroll bar's thumb, and between
// two looks for Esc and at the percentage shown.
constexpr uint32_t kThumbEvery = 256;
constexpr uint32_t kEscEvery = 32;
// The top of the view at the last hit, with LastHitLine: the next search
// goes on after that hit only while the view has not moved.
constexpr uint64_t kNoHit = ~uint64_t{0};
uint64_t lastHitTop = kNoHit;
// The direction glyph of the search going on: its prompt and its messages
// show it in their first column.
uint8_t directionGlyph = kDownArrow;
// A folded code point that stands for the invalid byte b: 0x110000 + b.
constexpr char32_t kInvalidByte = 0x110000;

// The pattern as the search uses it. With regard to case its bytes are
// compared as they are. Without, every character is compared in its folded
// form (full folding: CAFÉ finds café, STRASSE finds straße), and a match
// covers whole characters of the text.
struct Pattern {
    std::string bytes;              // as typed; ASCII letters in lower case when folding
    bool fold = false;
    std::vector<char32_t> folded;   // the folded code points (folding only)
    // Bytes that may begin a match: the two ASCII ones are found by the
    // fast scan; the others only matter in text beyond ASCII.
    uint8_t first = 0, other = 0;
    bool asciiStart = false;
    bool starts[256] = {};          // every byte that may begin a match
    int wideStarts = 0;             // how many of them are beyond ASCII
    uint8_t wide[2] = {};           // the first two of those
};

uint8_t LowerAscii(uint8_t b) { return b >= 'A' && b <= 'Z' ? static_cast<uint8_t>(b + 32) : b; }

void Prepare(Pattern* pat, const char* text, bool fold) {
    pat->bytes = text;
    pat->fold = fold;
    if (!fold) {
        pat->first = pat->other = static_cast<uint8_t>(pat->bytes[0]);
        pat->asciiStart = true;
        return;
    }
    for (char& ch : pat->bytes) ch = static_cast<char>(LowerAscii(static_cast<uint8_t>(ch)));
    const std::string_view t = pat->bytes;
    for (size_t pos = 0; pos < t.size();) {
        char32_t u = 0;
        const size_t n = DecodeUtf8(t.substr(pos), &u);
        if (n == 0) {
            pat->folded.push_back(kInvalidByte + static_cast<uint8_t>(t[pos++]));
            continue;
        }
        pos += n;
        char32_t f[kMaxFolded];
        const int m = FoldChar(u, f);
        pat->folded.insert(pat->folded.end(), f, f + m);
    }
    // The characters that fold to begin with the same code point: for an
    // ASCII letter its two cases and a few others (K, ſ, ß, ﬁ, ...), found
    // once for each first code point.
    static char32_t cachedFirst = 0;
    static bool cachedStarts[256] = {};
    const char32_t f0 = pat->folded[0];
    if (cachedFirst != f0 + 1) {
        FoldStartLeadBytes(f0, cachedStarts);
        cachedFirst = f0 + 1;
    }
    std::copy(cachedStarts, cachedStarts + 256, pat->starts);
    for (int b = 0; b < 256; ++b) {
        if (!pat->starts[b]) continue;
        if (b < 0x80) {
            if (!pat->asciiStart) {
                pat->first = pat->other = static_cast<uint8_t>(b);
                pat->asciiStart = true;
            } else {
                pat->other = static_cast<uint8_t>(b);
            }
        } else {
            if (pat->wideStarts < 2) pat->wide[pat->wideStarts] = static_cast<uint8_t>(b);
            ++pat->wideStarts;
        }
    }
}

// Index of the first byte beyond ASCII in p[0, n), or n.
size_t FindBeyondAscii(const uint8_t* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) break;
    }
#endif
    for (; i < n; ++i)
        if (p[i] >= 0x80) return i;
    return n;
}

// Where in a span the bytes beyond ASCII that may begin a match start: the
// fast scan covers the span before it, the byte table the rest.
size_t WideFrom(const Pattern& pat, const uint8_t* span, size_t len) {
    if (pat.wideStarts == 0) return len;
    if (pat.wideStarts <= 2) return FindEitherByte(span, len, pat.wide[0], pat.wide[pat.wideStarts - 1]);
    return FindBeyondAscii(span, len);
}

// The next place from index i of the span where a match may begin, or len.
size_t NextCandidate(const Pattern& pat, const uint8_t* span, size_t len, size_t i, size_t wideFrom) {
    if (i < wideFrom) {
        if (pat.asciiStart) {
            const size_t j = i + FindEitherByte(span + i, wideFrom - i, pat.first, pat.other);
            if (j < wideFrom) return j;
        }
        i = wideFrom;
    }
    for (; i < len; ++i)
        if (pat.starts[span[i]]) return i;
    return len;
}

// The byte at o: from the span when it holds it, else through the window.
uint8_t SpanByte(uint64_t o, const uint8_t* span, uint64_t spanStart, uint32_t len) {
    return o - spanStart < len ? span[o - spanStart] : ByteAt(o);
}

// Bytes of the folded match at p, 0 when there is none: the text's
// characters are folded one by one and must give the pattern's code points
// exactly, ending with a character.
uint64_t FoldedMatchAt(const Pattern& pat, uint64_t p) {
    const uint64_t last = FileView.LastOffset;
    size_t k = 0;
    uint64_t o = p;
    while (k < pat.folded.size()) {
        if (o > last) return 0;
        const uint8_t b = ByteAt(o);
        if (IsLineEndByte(b)) return 0;
        char32_t f[kMaxFolded];
        int m = 1;
        uint64_t n = 1;
        if (b < 0x80) {
            f[0] = LowerAscii(b);
        } else {
            char bytes[4];
            const auto have = static_cast<size_t>(std::min<uint64_t>(4, last - o + 1));
            for (size_t i = 0; i < have; ++i) bytes[i] = static_cast<char>(ByteAt(o + i));
            char32_t u = 0;
            n = DecodeUtf8(std::string_view(bytes, have), &u);
            if (n == 0) {
                n = 1;
                f[0] = kInvalidByte + b;
            } else {
                m = FoldChar(u, f);
            }
        }
        for (int i = 0; i < m; ++i)
            if (k >= pat.folded.size() || f[i] != pat.folded[k++]) return 0;
        o += n;
    }
    return o - p;
}

// Bytes of the match at p, 0 when the pattern does not stand there. A line
// end or the end of the file before a difference ends the comparison
// without a match. span holds the bytes from spanStart on, len of them;
// bytes past it are read through the window.
uint64_t MatchAt(const Pattern& pat, uint64_t p, const uint8_t* span, uint64_t spanStart, uint32_t len) {
    const size_t n = pat.bytes.size();
    for (size_t k = 0; k < n; ++k) {
        const uint64_t o = p + k;
        if (o > FileView.LastOffset) return 0;
        const uint8_t b = SpanByte(o, span, spanStart, len);
        if (IsLineEndByte(b)) return 0;
        const auto want = static_cast<uint8_t>(pat.bytes[k]);
        if (!pat.fold) {
            if (b != want) return 0;
            continue;
        }
        // Beyond ASCII on either side the characters are folded whole.
        if ((b | want) >= 0x80) return FoldedMatchAt(pat, p);
        if (LowerAscii(b) != want) return 0;
    }
    return n;
}

// Where the top line's search starts: SearchFrom bytes into it, but never
// past its own line end.
uint64_t SearchStart() {
    const uint64_t last = FileView.LastOffset;
    const uint64_t top = FileView.TextTop;
    const uint64_t want = SearchFrom > last + 1 - std::min(top, last + 1) ? last + 1 : top + SearchFrom;
    uint64_t pos = top;
    while (pos < want) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        if (pos + len > want) len = static_cast<uint32_t>(want - pos);
        const size_t i = FindLineEndByte(span, len);
        if (i < len) return pos + i;
        pos += len;
    }
    return want;
}

// The screen column where the unit that holds p begins, in the line that
// starts at lineStart (a tab to the next stop when tabs expand); with
// whole set, the column after the last unit that begins before p instead.
// The walk starts from the nearest column mark, and a long one leaves marks
// for the redraws to start from.
uint64_t ColumnOf(uint64_t lineStart, uint64_t p, bool whole) {
    const bool expand = IsSet(ExpandTabs);
    const uint64_t tab = std::max<uint16_t>(Settings.TabSize, 1);
    const ColumnMark from = MarkAtByte(lineStart, p);
    uint64_t c = from.col;
    uint64_t pos = from.pos;
    uint64_t nextMark = pos + kColumnMarkEvery;
    const RunProgress progress{&LineScanWork, pos, p - pos};
    while (pos < p) {
        // A run of one-cell bytes (a hole among them) is counted off at once.
        const uint64_t runEnd = OneCellRunEnd(pos, p, progress);
        c += runEnd - pos;
        pos = runEnd;
        if (pos >= p) break;
        if (pos >= nextMark) {
            RememberColumn(lineStart, ColumnMark{pos, c});
            nextMark = pos + kColumnMarkEvery;
        }
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        if (pos + len > p) len = static_cast<uint32_t>(p - pos);
        uint32_t i = 0;
        while (i < len) {
            const uint8_t b = span[i];
            if (b < 0x80 && !expand) {
                // A run of ASCII is one cell a byte, but for its last byte,
                // which a mark may follow.
                const auto run = static_cast<uint32_t>(FindBeyondAscii(span + i, len - i));
                if (run > 1) {
                    c += run - 1;
                    i += run - 1;
                    continue;
                }
            }
            const ColumnStep step = ColumnStepAt(pos + i, span + i, len - i, c, expand, tab);
            if (!whole && pos + i + step.bytes > p) {
                // p lies inside this unit: the hit starts at its column.
                RememberColumn(lineStart, ColumnMark{pos + i, c});
                return c;
            }
            c += step.cells;
            i += step.bytes;
        }
        pos += i;
    }
    RememberColumn(lineStart, ColumnMark{pos, c});
    return c;
}

struct Hit {
    uint64_t offset = 0;
    uint64_t bytes = 0;      // of the text it covers
    uint64_t lineStart = 0;
    uint64_t linesDown = 0;  // line ends between TextTop and lineStart (forward)
    uint64_t linesUp = 0;    // line ends between lineStart and TextTop (backward)
};

// The thumb follows the search now and then, as the lines go by.
void ShowThumbAt(uint64_t line) {
    const uint64_t top = FileView.TopLine;
    if (top == 0) return;
    FileView.TopLine = std::max<uint64_t>(line, 1);
    DrawScrollBar(true);
    FileView.TopLine = top;
}

void ShowProgress(uint64_t linesDown) { ShowThumbAt(FileView.TopLine + linesDown); }

void Announce(const char* format, const char* pattern, uint16_t flags) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text, format, pattern);
    text[0] = static_cast<char>(directionGlyph);
    ShowMessage(text, 0, flags);
}

// The searching message with how far the search has come in the file.
void ShowPercent(const char* shown, uint64_t pos) {
    const uint64_t size = FileView.LastOffset + 1;
    __extension__ using Wide = unsigned __int128;
    const auto percent = static_cast<unsigned>(static_cast<Wide>(pos) * 100 / size);
    char format[kMessageSize];
    std::snprintf(format, sizeof format, " Searching for \"%%s\"... %u%%%%, Esc stops", percent);
    Announce(format, shown, Center | ClearText);
    ConsoleFlush();
}

enum class Found { Hit, None, Stopped };

// Whether the pattern can match inside a run of NULs (a hole of a sparse
// file reads as them): only when one may begin it.
bool MatchesNuls(const Pattern& pat) { return pat.fold ? pat.starts[0] : pat.bytes[0] == '\0'; }

// The holes of a sparse file, asked for one stretch at a time: [queried,
// dataStart) is a hole, [dataStart, dataEnd) data.
struct Holes {
    uint64_t queried = 0;
    uint64_t dataStart = 0;
    uint64_t dataEnd = 0;
    bool known = false;
};

// Where the data at or after pos begins (pos itself when pos holds data).
uint64_t DataAt(Holes& h, uint64_t pos) {
    if (!h.known || pos < h.queried || pos >= h.dataEnd) {
        h.queried = pos;
        DosQueryDataRange(FileView.FileHandle, pos, &h.dataStart, &h.dataEnd);
        h.known = true;
    }
    return std::max(pos, h.dataStart);
}

// mark: the input when the search began (an Esc typed after it stops it).
Found FindForward(const Pattern& pat, const char* shown, uint64_t mark, Hit* hit) {
    const uint64_t last = FileView.LastOffset;
    uint64_t pos = SearchStart();
    uint64_t lines = 0;
    bool cr = false;
    bool anyEnd = false;
    uint64_t lastEnd = 0;  // last line-end byte passed
    uint32_t blocks = 0;
    unsigned percentShown = 0;
    // A hole holds no line end and no match of a pattern that no NUL
    // begins: it is passed over unread. A match that begins before it has
    // been compared in full by then.
    const bool skipHoles = !MatchesNuls(pat);
    Holes holes;
    // Esc, the percentage, and the thumb now and then.
    auto checkpoint = [&](bool thumb, bool esc) {
        if (thumb) ShowProgress(lines);
        if (!esc) return false;
        if (TakeEscape(mark)) return true;
        __extension__ using Wide = unsigned __int128;
        const auto percent = static_cast<unsigned>(static_cast<Wide>(std::min(pos, last + 1)) * 100 / (last + 1));
        if (percent != percentShown) {
            percentShown = percent;
            if (!thumb) ShowProgress(lines);
            ShowPercent(shown, pos);
        }
        LongWorkProbe();
        return false;
    };
    while (pos <= last) {
        if (skipHoles) {
            const uint64_t data = DataAt(holes, pos);
            if (data > pos) {
                pos = data;
                cr = false;  // the byte before is a NUL
                if (checkpoint(false, true)) return Found::Stopped;
                continue;
            }
        }
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const size_t wideFrom = WideFrom(pat, span, len);
        for (size_t i = 0;;) {
            const size_t j = NextCandidate(pat, span, len, i, wideFrom);
            if (j >= len) break;
            const uint64_t p = pos + j;
            i = j + 1;
            const uint64_t bytes = MatchAt(pat, p, span, pos, len);
            if (bytes == 0) continue;
            // The match may have read the next block into the other half;
            // this span's half still holds its block.
            const size_t q = FindLastLineEndByte(span, j);
            uint64_t lineStart = FileView.TextTop;
            if (q < j) {
                lineStart = pos + q + 1;
            } else if (anyEnd) {
                lineStart = lastEnd + 1;
            }
            // A line that starts on the last byte never comes to the top.
            if (lineStart == last && lineStart > FileView.TextTop) continue;
            hit->offset = p;
            hit->bytes = bytes;
            hit->lineStart = lineStart;
            hit->linesDown = lines + CountLineEnds(span, j, cr);
            return Found::Hit;
        }
        lines += CountLineEnds(span, len, cr);
        cr = span[len - 1] == kCR;
        const size_t q = FindLastLineEndByte(span, len);
        if (q < len) {
            anyEnd = true;
            lastEnd = pos + q;
        }
        pos += len;
        ++blocks;
        if (checkpoint(blocks % kThumbEvery == 0, blocks % kEscEvery == 0)) return Found::Stopped;
    }
    return Found::None;
}

bool MayStart(const Pattern& pat, uint8_t b) { return pat.fold ? pat.starts[b] : b == pat.first; }

// The start of the line that holds p: after the last line-end byte before it.
uint64_t LineStartOf(uint64_t p) {
    uint64_t pos = p;
    while (pos > 0) {
        uint32_t len = 0;
        const uint8_t* span = BackSpan(pos - 1, &len);
        const size_t q = FindLastLineEndByte(span, len);
        if (q < len) return pos - len + q + 1;
        pos -= len;
    }
    return 0;
}

// Line ends from start up to end, a CR LF counted once; start begins a line.
uint64_t LineEndsBetween(uint64_t start, uint64_t end) {
    bool cr = false;
    return LineEndsIn(start, end, &cr);
}

// Esc, the thumb and the percentage of a backward search come back to pos,
// linesUp lines above the top line; true when Esc stopped it.
bool PollBackward(const char* shown, uint64_t mark, uint64_t pos, uint64_t linesUp, unsigned* percentShown) {
    if (TakeEscape(mark)) return true;
    const uint64_t top = FileView.TopLine;
    __extension__ using Wide = unsigned __int128;
    const auto percent = static_cast<unsigned>(static_cast<Wide>(pos) * 100 / (FileView.LastOffset + 1));
    if (percent != *percentShown) {
        *percentShown = percent;
        ShowThumbAt(top > linesUp ? top - linesUp : 1);
        ShowPercent(shown, pos);
    }
    LongWorkProbe();
    return false;
}

// The nearest match that begins before from, walking back a block at a time
// with the same comparison, progress and Esc as the forward search. The
// line holding it becomes the top line.
Found FindBackward(const Pattern& pat, const char* shown, uint64_t mark, uint64_t from, Hit* hit) {
    const uint64_t last = FileView.LastOffset;
    const uint64_t top = FileView.TopLine;
    uint64_t pos = std::min(from, last + 1);
    uint64_t linesUp = 0;  // for the thumb only
    uint32_t blocks = 0;
    unsigned percentShown = 101;
    while (pos > 0) {
        uint32_t len = 0;
        const uint8_t* span = BackSpan(pos - 1, &len);
        const uint64_t spanStart = pos - len;
        for (size_t i = len; i-- > 0;) {
            if (!MayStart(pat, span[i])) continue;
            const uint64_t p = spanStart + i;
            const uint64_t bytes = MatchAt(pat, p, span, spanStart, len);
            if (bytes == 0) continue;
            const uint64_t lineStart = LineStartOf(p);
            // A line that starts on the last byte never comes to the top.
            if (lineStart == last && lineStart > 0) continue;
            hit->offset = p;
            hit->bytes = bytes;
            hit->lineStart = lineStart;
            hit->linesUp = LineEndsBetween(lineStart, FileView.TextTop);
            return Found::Hit;
        }
        linesUp += CountLineEnds(span, len, false);
        pos = spanStart;
        ++blocks;
        if (blocks % kThumbEvery == 0) ShowThumbAt(top > linesUp ? top - linesUp : 1);
        if (blocks % kEscEvery == 0 && PollBackward(shown, mark, pos, linesUp, &percentShown)) return Found::Stopped;
    }
    return Found::None;
}

// The same for a regular expression.
Found FindRegex(const char* shown, uint64_t mark, Hit* hit) {
    const uint64_t last = FileView.LastOffset;
    unsigned percentShown = 0;
    uint32_t polls = 0;
    const RegexPoll poll = [&](uint64_t pos, uint64_t lines) {
        if (++polls % 16 == 0) ShowProgress(lines);
        if (TakeEscape(mark)) return true;
        __extension__ using Wide = unsigned __int128;
        const auto percent = static_cast<unsigned>(static_cast<Wide>(std::min(pos, last + 1)) * 100 / (last + 1));
        if (percent != percentShown) {
            percentShown = percent;
            ShowPercent(shown, pos);
        }
        LongWorkProbe();
        return false;
    };
    RegexHit found;
    const RegexOutcome r = RegexForward(FileView.TextTop, SearchStart(), poll, &found);
    if (r == RegexOutcome::Stopped) return Found::Stopped;
    if (r == RegexOutcome::None) return Found::None;
    *hit = Hit{found.offset, found.bytes, found.lineStart, found.linesDown};
    return Found::Hit;
}

// The start of the line after the one that holds pos; LastOffset + 1 at the
// end; *end gets the offset of its line end (LastOffset + 1 when none).
uint64_t LineAfter(uint64_t pos, uint64_t* end) {
    const uint64_t last = FileView.LastOffset;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        const size_t i = FindLineEndByte(span, len);
        if (i < len) {
            *end = pos + i;
            return pos + i < last && span[i] == kCR && ByteAt(pos + i + 1) == kLF ? pos + i + 2 : pos + i + 1;
        }
        pos += len;
    }
    *end = last + 1;
    return last + 1;
}

// Bytes of a line looked through for the page's other hits: a line scrolled
// far to the right is not searched to its shown part.
constexpr uint64_t kMarkScanBytes = uint64_t{4} << 20;

// Every other hit on the page (the lines are cut: one a row) in the second
// colour, noted in HitMarks for the clearing; the current hit's own colour
// goes over them afterwards.
void MarkOtherHits(const Pattern& pat, bool regex, uint64_t current) {
    HitMarkCount = 0;
    if (!IsSet(MarkAllHits)) return;
    const uint64_t last = FileView.LastOffset;
    const uint64_t left = FileView.LeftColumn;
    const uint64_t right = left + ScreenGeometry.LastCol;
    uint64_t lineStart = FileView.TextTop;
    for (uint16_t row = 0; row < ScreenGeometry.TextRows && lineStart <= last; ++row) {
        uint64_t lineEnd = 0;
        const uint64_t next = LineAfter(lineStart, &lineEnd);
        const uint64_t limit = std::min(lineEnd, lineStart + kMarkScanBytes);
        // Marks a hit; false once the hits are past the right edge.
        auto mark = [&](uint64_t at, uint64_t bytes) {
            const uint64_t c = ColumnOf(lineStart, at, false);
            if (c >= right) return false;
            if (at == current) return true;
            const uint64_t e = std::max(ColumnOf(lineStart, at + bytes, true), c + 1);
            if (e <= left || HitMarkCount == kMaxHitMarks) return HitMarkCount < kMaxHitMarks;
            const uint64_t from = std::max(c, left);
            const auto len = static_cast<uint16_t>(std::min(e, right) - from);
            HitMarks[HitMarkCount++] = HitMark{static_cast<uint16_t>(2 + row), static_cast<uint16_t>(from - left), len};
            VioWrtNAttr(&Settings.OtherHitColor, len, static_cast<uint16_t>(2 + row), static_cast<uint16_t>(from - left));
            return true;
        };
        if (regex) {
            RegexHitsInLine(lineStart, limit, mark);
        } else {
            for (uint64_t p = lineStart; p < limit; ++p) {
                const uint64_t bytes = MatchAt(pat, p, nullptr, 0, 0);
                if (bytes != 0 && !mark(p, bytes)) break;
            }
        }
        lineStart = next;
    }
}

// The same backward for a regular expression, a line at a time: the last
// hit of each line that begins before from, the nearest line first.
Found FindRegexBackward(const char* shown, uint64_t mark, uint64_t from, Hit* hit) {
    const uint64_t last = FileView.LastOffset;
    uint64_t before = std::min(from, last + 1);
    uint64_t lineStart = LineStartOf(before);
    uint64_t linesUp = 0;  // for the thumb only
    unsigned percentShown = 101;
    for (;;) {
        RegexHit found;
        // A line that starts on the last byte never comes to the top.
        const bool searchable = !(lineStart == last && lineStart > 0);
        if (searchable && RegexLastInLine(lineStart, before, &found)) {
            hit->offset = found.offset;
            hit->bytes = found.bytes;
            hit->lineStart = lineStart;
            hit->linesUp = LineEndsBetween(lineStart, FileView.TextTop);
            return Found::Hit;
        }
        if (lineStart == 0) return Found::None;
        // The line before: its end is the byte before this line, a CR LF
        // read as one end.
        uint64_t end = lineStart - 1;
        if (end > 0 && ByteAt(end) == kLF && ByteAt(end - 1) == kCR) --end;
        before = lineStart;
        lineStart = LineStartOf(end);
        ++linesUp;
        if (linesUp % 64 == 0 && PollBackward(shown, mark, lineStart, linesUp, &percentShown)) return Found::Stopped;
    }
}


void Tell(const char* format, const char* pattern) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text, format, pattern);
    ShowMessage(text, 0, Center | AutoClear | ClearText);
}

// Scrolls sideways so that the hit (columns c to c + n - 1) is on screen,
// as the single scroll steps would.
void BringIntoView(uint64_t c, uint64_t n) {
    const uint64_t step = std::max<uint16_t>(Settings.TabSize, 1);
    const uint64_t width = ScreenGeometry.LastCol;
    uint64_t& left = FileView.LeftColumn;
    if (c + n > left + width) left += (c + n - left - width + step - 1) / step * step;
    if (left > 0 && c + n < width) {
        left = 0;
    } else if (left > c) {
        const uint64_t back = (left - c + step - 1) / step * step;
        left = left > back ? left - back : 0;
    }
}

}  // namespace

void SearchCommand(SearchWay way) {
    if (SearchPrompt(way) != 0) return;
    SearchFrom = 0;
    Search(way);
}

int SearchPrompt(SearchWay way) {
    char question[40];
    const bool regex = IsSet(RegexSearch);
    if (IsSet(CaseSearch)) {
        std::snprintf(question, sizeof question, "%s", regex ? " Case-sensitive regex search>" : " Case-sensitive search>");
    } else {
        std::snprintf(question, sizeof question, "%s",
                      regex ? " Case-insensitive regex search>" : " Case-insensitive search>");
    }
    question[0] = static_cast<char>(way == SearchWay::Backward ? kUpArrow : kDownArrow);
    const PromptRecall recall{SearchHistory.items, SearchHistory.count};
    PromptLine(question, SearchText, static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), kSearchTextSize - 1, 1,
               &recall);
    RememberPattern(SearchText);
    return SearchText[0] ? 0 : 1;
}

int Search(SearchWay way) {
    directionGlyph = way == SearchWay::Backward ? kUpArrow : kDownArrow;
    if (SearchText[0] == '\0') {
        char text[] = "No search string has been entered";
        ShowMessage(text, 0, Center | AutoClear);
        return 1;
    }
    if (IsSet(HexMode)) ToggleHexMode();

    const bool regex = IsSet(RegexSearch);
    if (regex && !RegexCompile(SearchText, !IsSet(CaseSearch))) {
        // Nothing moves: the library's reason is all there is to show.
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
        return 0;
    }
    Pattern pat;
    if (!regex) Prepare(&pat, SearchText, !IsSet(CaseSearch));
    // Without regard to case a plain pattern is shown in capitals; a regular
    // expression as typed, since capitals change what its escapes mean.
    const std::string shownText = pat.fold ? UpperText(SearchText) : std::string(SearchText);
    const char* shown = shownText.c_str();
    const uint64_t mark = InputSequence();
    Announce(" Searching for \"%s\", please wait...", shown, Center | ClearText);

    if (LastHitLine != FileView.TopLine || lastHitTop != FileView.TextTop) SearchFrom = 0;
    const uint64_t notedTop = FileView.TextTop;
    const uint64_t notedLine = FileView.TopLine;
    const uint64_t notedFrom = SearchFrom;
    ClearBit(LineWrap);
    UpdateIndicators();
    DrawHeaderRow(0);

    Hit hit;
    // Backward, the hits before the last one's start (or before the top
    // line when the view moved since) are looked for.
    const uint64_t backFrom = notedTop + (SearchFrom > 0 ? SearchFrom - 1 : 0);
    const Found found = way == SearchWay::Backward
                            ? (regex ? FindRegexBackward(shown, mark, backFrom, &hit)
                                     : FindBackward(pat, shown, mark, backFrom, &hit))
                            : (regex ? FindRegex(shown, mark, &hit) : FindForward(pat, shown, mark, &hit));
    if (found != Found::Hit) {
        // Back on the line the search started from, ready to search again
        // from the same place.
        if (found == Found::None) BoundaryBeep();
        FileView.TextTop = notedTop;
        FileView.TopLine = notedLine;
        SearchFrom = notedFrom;
        DrawTextView();
        Tell(found == Found::None ? "Text \"%s\" NOT found" : "Search for \"%s\" stopped", shown);
        return 0;
    }
    FileView.TextTop = hit.lineStart;
    if (notedLine == 0) {
        FileView.TopLine = 0;
    } else {
        FileView.TopLine = way == SearchWay::Backward ? notedLine - hit.linesUp : notedLine + hit.linesDown;
    }
    SearchFrom = hit.offset - hit.lineStart;
    LastHitLine = FileView.TopLine;
    lastHitTop = FileView.TextTop;
    // The hit's cells: from the character that holds its first byte to the
    // end of the character that holds its last.
    const uint64_t c = ColumnOf(hit.lineStart, hit.offset, false);
    const uint64_t cells = std::max<uint64_t>(ColumnOf(hit.lineStart, hit.offset + hit.bytes, true), c + 1) - c;
    BringIntoView(c, cells);
    const uint64_t column = c - FileView.LeftColumn;
    DrawTextView();
    MarkOtherHits(pat, regex, hit.offset);
    const uint16_t last = ScreenGeometry.LastCol;
    if (column < last) {
        HitColumn = static_cast<uint16_t>(column);
        HitLength = static_cast<uint16_t>(std::min<uint64_t>(cells, last - column));
        VioWrtNAttr(&Settings.MarkColor, HitLength, 2, HitColumn);
    }
    Tell("Text \"%s\" found", shown);
    ++SearchFrom;
    return 0;
}

void ForgetLastHit() {
    LastHitLine = 0;
    lastHitTop = kNoHit;
}

void ResetSearch() {
    SearchText[0] = '\0';
    SearchFrom = 0;
    ForgetLastHit();
}
