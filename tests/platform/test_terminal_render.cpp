// The terminal output: the bytes made from the cell buffer are played on a
// small terminal model, which must end up showing exactly the buffer, and
// only changed cells may be sent.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cellchar.h"
#include "platform/console.h"
#include "platform/terminal_render.h"
#include "support/term_model.h"

namespace {

TermCaps TestCaps() { return ModelCaps(); }

char32_t Shown(const Cell& c) { return ShownGlyph(c); }

void ExpectSame(const ModelTerminal& term, const std::vector<Cell>& cells, const std::string& when) {
    for (size_t i = 0; i < cells.size(); ++i) {
        ASSERT_EQ(term.glyph[i], Shown(cells[i])) << when << " at cell " << i;
        ASSERT_EQ(term.attr[i], ShownCellAttr(cells[i])) << when << " at cell " << i;
    }
}

TEST(TerminalRender, RandomChangesAlwaysLeaveTheTerminalShowingTheBuffer) {
    const TermCaps caps = TestCaps();
    for (const auto& [cols, rows] : {std::pair{80, 25}, std::pair{7, 3}, std::pair{1, 1}}) {
        std::mt19937 rng(static_cast<unsigned>(cols * 100 + rows));
        std::vector<Cell> cells(static_cast<size_t>(cols) * rows);
        ModelTerminal term(cols, rows);
        TermScreen screen;
        ForgetTermScreen(&screen, static_cast<uint16_t>(cols), static_cast<uint16_t>(rows), true);
        for (int round = 0; round < 60; ++round) {
            const int changes = static_cast<int>(rng() % 40);
            for (int k = 0; k < changes; ++k) {
                Cell& c = cells[rng() % cells.size()];
                c.ch = static_cast<char32_t>(rng() % 256);
                c.attr = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 256 : 0x1F);
            }
            // The corners are where terminals differ most.
            if (round % 7 == 0) cells.back() = Cell{static_cast<char32_t>('A' + round % 26), 0x4E};
            if (round % 5 == 0) cells[static_cast<size_t>(cols) - 1] = Cell{U'\u00e9', 0x2F};
            const int curRow = static_cast<int>(rng() % rows), curCol = static_cast<int>(rng() % cols);
            const bool visible = rng() % 2 == 0;
            if (round == 30) {
                // As after a resize or a child program: everything again.
                ForgetTermScreen(&screen, static_cast<uint16_t>(cols), static_cast<uint16_t>(rows), true);
            }
            std::string out;
            RenderScreen(caps, &screen, cells.data(), curRow, curCol, visible, &out);
            term.Play(out);
            ExpectSame(term, cells, "round " + std::to_string(round) + " of " + std::to_string(cols) + "x" +
                                        std::to_string(rows));
            EXPECT_EQ(term.cursorShown, visible);
            if (visible) {
                EXPECT_EQ(term.row, curRow);
                EXPECT_EQ(term.col, curCol);
            }
        }
    }
}

TEST(TerminalRender, SendsOnlyWhatChanged) {
    const TermCaps caps = TestCaps();
    std::vector<Cell> cells(80 * 25);
    TermScreen screen;
    ForgetTermScreen(&screen, 80, 25, false);
    std::string out;
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_GT(out.size(), 2000u);  // the first time, every cell

    out.clear();
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "");

    cells[2 * 80 + 4] = Cell{'Z', 0x1E};
    out.clear();
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "\x1b[3;5H\x1b[30aZ");

    // Two neighbours go out as one run, the attribute set once.
    cells[10 * 80 + 0] = Cell{'a', 0x1E};
    cells[10 * 80 + 1] = Cell{'b', 0x1E};
    out.clear();
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "\x1b[11;1Hab");

    // Only the cursor moved: hidden, nothing; shown, the move and the show.
    out.clear();
    RenderScreen(caps, &screen, cells.data(), 5, 6, true, &out);
    EXPECT_EQ(out, "\x1b[6;7H\x1bs");
}

TEST(TerminalRender, ATerminalThatWouldScrollNeverGetsItsLastCell) {
    TermCaps caps = TestCaps();
    caps.skipLastCell = true;
    std::vector<Cell> cells(4 * 2, Cell{'x', 0x1F});
    TermScreen screen;
    ForgetTermScreen(&screen, 4, 2, false);
    std::string out;
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    ModelTerminal term(4, 2);
    term.Play(out);
    for (size_t i = 0; i + 1 < cells.size(); ++i) EXPECT_EQ(term.glyph[i], U'x') << i;
    EXPECT_EQ(term.glyph.back(), U'#');
    // Nor later, when it changes again.
    cells.back() = Cell{'y', 0x1F};
    out.clear();
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "");
}

TEST(TerminalRender, AnsiMovesCountFromOne) {
    std::string out;
    AppendAnsiMove(&out, 0, 0);
    AppendAnsiMove(&out, 9, 99);
    AppendAnsiMove(&out, 255, 511);
    EXPECT_EQ(out, "\x1b[1;1H\x1b[10;100H\x1b[256;512H");
}

TEST(TerminalRender, DelaysOfTheDescriptionAreDropped) {
    const struct {
        const char* cap;
        const char* sent;
    } cases[] = {
        {"\x1b[5;10H$<5>", "\x1b[5;10H"},
        {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
        {"\x1b[m\017$<2>", "\x1b[m\017"},
        {"$<2.5*/>\x1b[7m", "\x1b[7m"},
        {"price $5 <b>", "price $5 <b>"},  // not a delay
        {"$<12", "$<12"},                  // unfinished: kept
        {"$<x>", "$<x>"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutPadding(c.cap), c.sent) << c.cap;
}

TEST(TerminalRender, GlyphsAreUtf8AndNeverControls) {
    const struct {
        char32_t ch;
        const char* bytes;
    } cases[] = {
        {'A', "A"},
        {0x00, " "},
        {0x18, "\xE2\x86\x91"},  // the up arrow of the scroll bar
        {0xFB, "\xE2\x88\x9A"},  // the check mark
        {0xB3, "\xE2\x94\x82"},  // a frame line
        {0x7F, "\xE2\x8C\x82"},
        {0xE9, "\xCE\x98"},         // below 256 every code is a code page byte
        {0x263A, "\xE2\x98\xBA"},  // above 255: shown as itself
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x9B, "\xC2\xA2"},         // a code page byte, not the C1 control
        {0x85, "\xC3\xA0"},
        {0xD800, "?"},               // no surrogate
        {0x110000, "?"},             // beyond Unicode
    };
    for (const auto& c : cases) {
        std::string out;
        AppendGlyph(&out, c.ch);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<uint32_t>(c.ch);
    }
}

// What a terminal shows for the cells: a two-cell character with its
// right half, and a blank for a half whose other half was overwritten.
char32_t ExpectedGlyph(const std::vector<Cell>& cells, int cols, size_t i) {
    const int col = static_cast<int>(i % cols);
    const auto pairAt = [&](size_t k) {
        return static_cast<int>(k % cols) + 1 < cols && IsWideCode(cells[k].ch) && cells[k + 1].ch == kWideTail;
    };
    if (pairAt(i)) return cells[i].ch;
    if (cells[i].ch == kWideTail) return col > 0 && pairAt(i - 1) ? kWideTail : U' ';
    if (IsWideCode(cells[i].ch)) return U' ';
    return Shown(cells[i]);
}

TEST(TerminalRender, TwoCellCharactersGoOutWholeWhateverChanged) {
    const TermCaps caps = TestCaps();
    const int cols = 9, rows = 3;
    std::mt19937 rng(16);
    std::vector<Cell> cells(static_cast<size_t>(cols) * rows);
    ModelTerminal term(cols, rows);
    TermScreen screen;
    ForgetTermScreen(&screen, cols, rows, true);
    for (int round = 0; round < 400; ++round) {
        const int changes = static_cast<int>(rng() % 6) + 1;
        for (int k = 0; k < changes; ++k) {
            const size_t at = rng() % cells.size();
            const uint8_t attr = static_cast<uint8_t>(rng() % 2 ? 0x1F : 0x4E);
            switch (rng() % 4) {
                case 0:  // a pair, as the writer makes it (or cut at the row's end)
                    cells[at] = Cell{U'日', attr};
                    if (at + 1 < cells.size()) cells[at + 1] = Cell{kWideTail, attr};
                    break;
                case 1: cells[at] = Cell{static_cast<char32_t>('a' + rng() % 26), attr}; break;
                case 2: cells[at] = Cell{kWideTail, attr}; break;  // a half left alone
                default: cells[at].attr = attr; break;             // the light bar over a half
            }
        }
        std::string out;
        RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
        term.Play(out);
        for (size_t i = 0; i < cells.size(); ++i) {
            ASSERT_EQ(term.glyph[i], ExpectedGlyph(cells, cols, i)) << "round " << round << " cell " << i;
        }
    }
    // A pair whose halves are both unchanged sends nothing.
    std::string out;
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "");
}

// Bytes and characters that are not shown as themselves go out as one cell
// each in the reverse of their colours, with glyphs that tell NUL, 0xFF and
// a blank apart.
TEST(TerminalRender, StandInsGoOutReversedAndToldApart) {
    const TermCaps caps = TestCaps();
    const std::vector<Cell> cells = {
        {'a', 0x1F}, {kStandInCell | 0x00, 0x1F}, {kStandInCell | 0xFF, 0x1F}, {' ', 0x1F},
        {kStandInCell | UnicodeCellCode(U'\u00A6'), 0x1F}, {kStandInCell | 0x01, 0x4E}, {'z', 0x1F},
    };
    TermScreen screen;
    ForgetTermScreen(&screen, static_cast<uint16_t>(cells.size()), 1, true);
    std::string out;
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    ModelTerminal term(static_cast<int>(cells.size()), 1);
    term.Play(out);
    const char32_t glyphs[] = {U'a', U'\u2400', U'\u00FF', U' ', U'\u00A6', U'\u263A', U'z'};
    const int attrs[] = {0x1F, 0xF1, 0xF1, 0x1F, 0xF1, 0xE4, 0x1F};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(term.glyph[i], glyphs[i]) << i;
        EXPECT_EQ(term.attr[i], attrs[i]) << i;
    }
    EXPECT_FALSE(IsWideCode(cells[1].ch));
}

// After any cell that is not plain ASCII the next one is placed by
// position, and so is every row's last column.
TEST(TerminalRender, PlacesByPositionAfterAnythingButAscii) {
    const TermCaps caps = TestCaps();
    const std::vector<Cell> cells = {{'a', 7}, {UnicodeCellCode(U'é'), 7}, {'b', 7}, {'c', 7}, {'d', 7}, {'e', 7},
                                     {U'日', 7}, {kWideTail, 7}, {'f', 7}, {kStandInCell | 0x00, 7}, {'g', 7}, {'h', 7}};
    TermScreen screen;
    ForgetTermScreen(&screen, 6, 2, false);
    std::string out;
    RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
    EXPECT_EQ(out, "\x1bh\x1b[1;1H\x1b[7aa\u00e9\x1b[1;3Hbcd\x1b[1;6He"
                   "\x1b[2;1H\u65e5\x1b[2;3Hf\x1b[112a\u2400\x1b[2;5H\x1b[7ag\x1b[2;6Hh");
}

// A terminal whose width table differs from ours for a character: the cells
// after it stay in their columns, the last column of every row included.
int WideEAcute(char32_t u) { return u == U'é' ? 2 : -1; }

TEST(TerminalRender, AWidthTheTerminalCountsOtherwiseNeverTravels) {
    const TermCaps caps = TestCaps();
    const int cols = 12, rows = 4;
    std::mt19937 rng(28);
    std::vector<Cell> cells(static_cast<size_t>(cols) * rows, Cell{' ', 0x1F});
    ModelTerminal term(cols, rows);
    term.width = WideEAcute;
    TermScreen screen;
    ForgetTermScreen(&screen, cols, rows, true);
    const char32_t pool[] = {U'x', U'y', UnicodeCellCode(U'é'), U'ж', kStandInCell | 0x00, 0xB1, 0xDB};
    for (int round = 0; round < 300; ++round) {
        const int changes = static_cast<int>(rng() % 8) + 1;
        for (int k = 0; k < changes; ++k) {
            Cell& c = cells[rng() % cells.size()];
            c = Cell{pool[rng() % (sizeof pool / sizeof pool[0])], static_cast<uint8_t>(rng() % 2 ? 0x1F : 0x70)};
        }
        std::string out;
        RenderScreen(caps, &screen, cells.data(), 0, 0, false, &out);
        term.Play(out);
        for (size_t i = 0; i < cells.size(); ++i) {
            // The odd character itself is the terminal's to draw (a blank
            // once its second half is written over); every other cell,
            // the one its second half fell on included, is ours.
            if (cells[i].ch == UnicodeCellCode(U'é')) continue;
            ASSERT_EQ(term.glyph[i], Shown(cells[i])) << "round " << round << " cell " << i;
            ASSERT_EQ(term.attr[i], ShownCellAttr(cells[i])) << "round " << round << " cell " << i;
        }
    }
}

}  // namespace
