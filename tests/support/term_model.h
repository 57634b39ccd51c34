// A small terminal for tests to replay KALVO's output into: cursor moves,
// attributes, the clear and the cursor's visibility, glyphs of one or two
// cells, with no automatic margins (a glyph in the last column leaves the
// cursor there). Its width table may differ from KALVO's, as a real
// terminal's may, so that tests can see what such a difference does.
#pragma once

#include <string>
#include <vector>

#include "platform/os2types.h"
#include "platform/terminal_render.h"

// Moves as "ESC [ row ; col H" (from 1), attributes as "ESC [ n a", the
// clear as "ESC C", the cursor as "ESC h" (hide) and "ESC s" (show).
TermCaps ModelCaps();

struct ModelTerminal {
    int cols, rows;
    std::vector<char32_t> glyph;  // kWideTail right of a two-cell glyph
    std::vector<int> attr;
    int row = 0, col = 0, curAttr = 0x07;
    bool cursorShown = true;
    // The terminal's own width of a character, or -1 for the width KALVO
    // gives it; null: every width as KALVO's.
    int (*width)(char32_t) = nullptr;
    // Cells it was never told about hold garbage ('#', attribute 0x99).
    ModelTerminal(int c, int r);
    // Plays bytes made by RenderScreen with ModelCaps (test failures on
    // anything else).
    void Play(const std::string& bytes);
    char32_t At(int r, int c) const { return glyph[static_cast<size_t>(r) * cols + c]; }
    int AttrAt(int r, int c) const { return attr[static_cast<size_t>(r) * cols + c]; }
};

// The character a terminal shows for a cell and the attribute it is shown in.
char32_t ShownGlyph(const Cell& cell);
int ShownCellAttr(const Cell& cell);

// The headless screen replayed into a model terminal change by change, as
// the terminal back end sends it.
struct ScreenReplay {
    TermScreen screen;
    ModelTerminal term{1, 1};
    explicit ScreenReplay(int (*width)(char32_t));
    // Sends what changed on the headless screen since the last call.
    void Update();
    // The cells ("row:col" each) where the model shows other than the
    // headless screen, leaving out those that hold odd, the character whose
    // width the model counts otherwise.
    std::string Wrong(char32_t odd) const;
};
