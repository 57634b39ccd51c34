// Header rows 0 and 1 and the mode indicators of both screens.
#include "screen/header.h"

#include <cstdio>
#include <cstring>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"

// Keeps the header text of the directory, locate and file views in memory and writes it to the
// console in BorderColor. DrawHeaderRow and UpdateIndicators both get their buffer from
// ActiveHeader, so the switches set at the time of the call decide which text is drawn or changed.
// UpdateIndicators edits row 0 in memory only; DrawHeaderRow(0) has to follow before the new
// letters appear.
char DirHeader[2][kHeaderSize];
char LocateHeader[2][kHeaderSize];
char FileHeader[2][kHeaderSize];

namespace {

// FileScreen is tested first, so LocateMode has no say while the file screen is up.
char (*ActiveHeader())[kHeaderSize] {
    if (IsSet(FileScreen)) return FileHeader;
    if (IsSet(LocateMode)) return LocateHeader;
    return DirHeader;
}

// Works for A to Z only: 'B' switched off becomes 'B' - 'A' + 'a', which is 'b'.
char Letter(bool on, char upper) { return on ? upper : static_cast<char>(upper - 'A' + 'a'); }

}  // namespace

void DrawHeaderRow(uint16_t row) {
    const char* text = ActiveHeader()[row];
    const size_t len = std::strlen(text);
    const uint16_t cols = ScreenGeometry.Cols;
    const uint16_t shown = static_cast<uint16_t>(len < cols ? len : cols);
    VioWrtCharStrAtt(text, shown, row, 0, &Settings.BorderColor);
    if (shown < cols) {
        const Cell blank{' ', Settings.BorderColor};
        VioWrtNCell(&blank, static_cast<uint16_t>(cols - shown), row, shown);
    }
}

void UpdateIndicators() {
    char* text = ActiveHeader()[0];
    // The letters sit at fixed columns; a shorter text is widened with blanks.
    const size_t len = std::strlen(text);
    // The letters below overwrite single characters up to column 78 and add no terminator, so the
    // string must already reach that far. A text of 60 characters gets 19 blanks and its
    // terminator at index 79.
    if (len < 79) {
        std::memset(text + len, ' ', 79 - len);
        text[79] = '\0';
    }
    if (IsSet(FileScreen)) {
        text[71] = Letter(IsSet(BeepOn), 'B');
        text[72] = Letter(IsSet(CaseSearch), 'C');
        text[73] = Letter(IsSet(ExpandTabs), 'T');
        text[74] = Letter(IsSet(LineWrap), 'W');
        text[75] = Letter(IsSet(HexMode), 'H');
        text[76] = Letter(IsSet(RegexSearch), 'R');
        text[77] = Letter(IsSet(MarkAllHits), 'M');
        return;
    }
    char digits[8];
    std::snprintf(digits, sizeof digits, "%d", Settings.DirColumns);
    text[71] = Letter(IsSet(BeepOn), 'B');
    text[72] = digits[0];
    text[73] = Letter(IsSet(IfsView), 'F');
    text[74] = Letter(IsSet(DirHistory), 'I');
    text[75] = Letter(IsSet(LoopMenu), 'L');
    text[76] = Settings.ArchiveAction;
    text[77] = Letter(IsSet(LocateCase), 'C');
    text[78] = Letter(IsSet(LocateMode), 'S');
}
