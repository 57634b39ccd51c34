// The search. It reads forward through the window a block at a time, looking
// for the pattern's first byte and comparing from there, and counts the line
// ends it passes; the line holding the hit becomes the top line, exactly as a
// walk line by line from the top line would find it. Matches never span a
// line end, and the file's last byte is never searched as a line of its own,
// because the top never starts there.
#include "viewer/search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/geometry.h"
#include "core/glyphs.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "screen/header.h"
#include "screen/message.h"
#include "screen/toggles.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/linememo.h"
#include "viewer/window.h"

char SearchText[kSearchTextSize] = "";
uint64_t SearchFrom = 0;
uint64_t LastHitLine = 0;

namespace {

constexpr uint8_t kTab = 9;
// Blocks searched between two moves of the scroll bar's thumb, and between
// two looks for Esc and at the percentage shown.
constexpr uint32_t kThumbEvery = 256;
constexpr uint32_t kEscEvery = 32;
// The top of the view at the last hit, with LastHitLine: the next search
// goes on after that hit only while the view has not moved.
constexpr uint64_t kNoHit = ~uint64_t{0};
uint64_t lastHitTop = kNoHit;

struct Pattern {
    uint8_t bytes[kSearchTextSize] = {};
    size_t length = 0;
    bool fold = false;  // file bytes a to z compare as A to Z
};

uint8_t Folded(uint8_t b, bool fold) { return fold && b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b; }

// Does the pattern stand at p? A line end or the end of the file before a
// difference ends the comparison without a match. span holds the bytes from
// spanStart on, len of them; bytes past it are read through the window.
bool MatchesAt(const Pattern& pat, uint64_t p, const uint8_t* span, uint64_t spanStart, uint32_t len) {
    for (size_t k = 0; k < pat.length; ++k) {
        const uint64_t o = p + k;
        if (o > FileView.LastOffset) return false;
        const uint8_t b = o - spanStart < len ? span[o - spanStart] : ByteAt(o);
        if (IsLineEndByte(b)) return false;
        if (Folded(b, pat.fold) != pat.bytes[k]) return false;
    }
    return true;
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

// Screen column of p in the line starting at lineStart, walked from the
// nearest column mark; a long walk leaves marks for the redraws to start from.
uint64_t ColumnOf(uint64_t lineStart, uint64_t p) {
    if (!IsSet(ExpandTabs)) return p - lineStart;
    const uint64_t tab = std::max<uint16_t>(Settings.TabSize, 1);
    const ColumnMark from = MarkAtByte(lineStart, p);
    uint64_t c = from.col;
    uint64_t nextMark = from.pos + kColumnMarkEvery;
    for (uint64_t pos = from.pos; pos < p;) {
        if (pos >= nextMark) {
            RememberColumn(lineStart, ColumnMark{pos, c});
            nextMark = pos + kColumnMarkEvery;
        }
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        if (pos + len > p) len = static_cast<uint32_t>(p - pos);
        for (uint32_t i = 0; i < len; ++i) c = span[i] == kTab ? (c / tab + 1) * tab : c + 1;
        pos += len;
    }
    RememberColumn(lineStart, ColumnMark{p, c});
    return c;
}

struct Hit {
    uint64_t offset = 0;
    uint64_t lineStart = 0;
    uint64_t linesDown = 0;  // line ends between TextTop and lineStart
};

void Announce(const char* format, const char* pattern, uint16_t flags) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text, format, pattern);
    text[0] = kDownArrow;
    ShowMessage(text, 0, flags);
}

// The thumb follows the search now and then, as the lines go by.
void ShowProgress(uint64_t linesDown) {
    const uint64_t top = FileView.TopLine;
    if (top == 0) return;
    FileView.TopLine = top + linesDown;
    DrawScrollBar(true);
    FileView.TopLine = top;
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

// mark: the input when the search began (an Esc typed after it stops it).
Found FindForward(const Pattern& pat, const char* shown, uint64_t mark, Hit* hit) {
    const uint64_t last = FileView.LastOffset;
    const uint8_t first = pat.bytes[0];
    const uint8_t other = pat.fold && first >= 'A' && first <= 'Z' ? static_cast<uint8_t>(first + 32) : first;
    uint64_t pos = SearchStart();
    uint64_t lines = 0;
    bool cr = false;
    bool anyEnd = false;
    uint64_t lastEnd = 0;  // last line-end byte passed
    uint32_t blocks = 0;
    unsigned percentShown = 0;
    while (pos <= last) {
        uint32_t len = 0;
        const uint8_t* span = ForwardSpan(pos, &len);
        for (size_t i = 0;;) {
            const size_t j = i + FindEitherByte(span + i, len - i, first, other);
            if (j >= len) break;
            const uint64_t p = pos + j;
            i = j + 1;
            if (!MatchesAt(pat, p, span, pos, len)) continue;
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
        if (++blocks % kThumbEvery == 0) ShowProgress(lines);
        if (blocks % kEscEvery == 0) {
            if (TakeEscape(mark)) return Found::Stopped;
            __extension__ using Wide = unsigned __int128;
            const auto percent = static_cast<unsigned>(static_cast<Wide>(pos) * 100 / (last + 1));
            if (percent != percentShown) {
                percentShown = percent;
                ShowPercent(shown, pos);
            }
        }
    }
    return Found::None;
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

void SearchCommand() {
    if (SearchPrompt() != 0) return;
    SearchFrom = 0;
    Search();
}

int SearchPrompt() {
    char question[32];
    std::snprintf(question, sizeof question, "%s",
                  IsSet(CaseSearch) ? " Case-sensitive search>" : " Case-insensitive search>");
    question[0] = kDownArrow;
    PromptLine(question, SearchText, static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), kSearchTextSize - 1, 1);
    return SearchText[0] ? 0 : 1;
}

int Search() {
    if (SearchText[0] == '\0') {
        char text[] = "No search string has been entered";
        ShowMessage(text, 0, Center | AutoClear);
        return 1;
    }
    if (IsSet(HexMode)) ToggleHexMode();

    Pattern pat;
    pat.fold = !IsSet(CaseSearch);
    pat.length = std::strlen(SearchText);
    char shown[kSearchTextSize];
    for (size_t k = 0; k <= pat.length; ++k) {
        const auto b = static_cast<uint8_t>(SearchText[k]);
        // Only a to z change case, as in the name comparisons.
        const uint8_t u = pat.fold && b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 32) : b;
        pat.bytes[k] = u;
        shown[k] = static_cast<char>(u);
    }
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
    const Found found = FindForward(pat, shown, mark, &hit);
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
    FileView.TopLine = notedLine ? notedLine + hit.linesDown : 0;
    SearchFrom = hit.offset - hit.lineStart;
    LastHitLine = FileView.TopLine;
    lastHitTop = FileView.TextTop;
    const uint64_t c = ColumnOf(hit.lineStart, hit.offset);
    BringIntoView(c, pat.length);
    const uint64_t column = c - FileView.LeftColumn;
    DrawTextView();
    const uint16_t last = ScreenGeometry.LastCol;
    if (column < last) {
        HitColumn = static_cast<uint16_t>(column);
        HitLength = static_cast<uint16_t>(std::min<uint64_t>(pat.length, last - column));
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
