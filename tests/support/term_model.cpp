// The terminal model's decoding of what the renderer sends.
#include "support/term_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <utf8proc.h>

#include "platform/cellchar.h"
#include "platform/console.h"

namespace {

// Turns the bytes the renderer sends back into a grid of glyphs and attributes, and compares that
// grid with the headless screen. ScreenReplay::Update gathers the headless cells and cursor, has
// RenderScreen write the changes in the simple sequences ModelCaps defines, and passes them to
// Play, which decodes them. The TermScreen and the ModelTerminal carry over from one Update to the
// next, so they must stay in step; Wrong is meaningful only after an Update.
void MoveModel(std::string* out, int row, int col) {
    *out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

// Widths as KALVO counts them for what it sends.
int KalvoWidth(char32_t u) {
    // Codes below 0x100 count as one cell without asking utf8proc, whatever width its table gives
    // them.
    if (u < 0x100) return 1;
    const int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(u));
    return w == 2 ? 2 : w == 0 ? 0 : 1;
}

}  // namespace

TermCaps ModelCaps() {
    TermCaps caps;
    // The attribute number itself is the argument, so Play can read it back: 0x1F is sent as
    // "ESC[31a".
    for (int a = 0; a < 256; ++a) caps.attr[a] = "\x1b[" + std::to_string(a) + "a";
    // The literal is split because C is a hex digit and would otherwise be read as part of the
    // \x1b escape.
    caps.clear = "\x1b" "C";
    caps.hideCursor = "\x1bh";
    caps.showCursor = "\x1bs";
    caps.moveTo = MoveModel;
    return caps;
}

ModelTerminal::ModelTerminal(int c, int r)
    : cols(c), rows(r), glyph(static_cast<size_t>(c) * r, U'#'), attr(glyph.size(), 0x99) {}

// Position and attribute carry over between calls, but a sequence may not be split across two. A
// failed ASSERT returns at once and leaves the remaining bytes unplayed.
void ModelTerminal::Play(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b) {
            ASSERT_LT(i + 1, bytes.size());
            const char kind = bytes[i + 1];
            if (kind == 'C') {
                std::fill(glyph.begin(), glyph.end(), U' ');
                std::fill(attr.begin(), attr.end(), -1);  // the clear's colour is not ours to know
                i += 2;
            } else if (kind == 'h' || kind == 's') {
                cursorShown = kind == 's';
                i += 2;
            } else {
                ASSERT_EQ(kind, '[');
                // The first H or a ends the sequence. "ESC[3;10H" gives args "3;10", which becomes
                // row 2, column 9.
                const size_t end = bytes.find_first_of("Ha", i + 2);
                ASSERT_NE(end, std::string::npos);
                const std::string args = bytes.substr(i + 2, end - i - 2);
                if (bytes[end] == 'a') {
                    curAttr = std::stoi(args);
                } else {
                    const size_t semi = args.find(';');
                    row = std::stoi(args.substr(0, semi)) - 1;
                    col = std::stoi(args.substr(semi + 1)) - 1;
                    ASSERT_TRUE(row >= 0 && row < rows && col >= 0 && col < cols) << args;
                }
                i = end + 1;
            }
            continue;
        }
        ASSERT_GE(b, 0x20) << "control byte sent as text";
        ASSERT_NE(b, 0x7F) << "DEL sent as text";
        char32_t u = b;
        int more = 0;
        if (b >= 0xF0) {
            u = b & 0x07;
            more = 3;
        } else if (b >= 0xE0) {
            u = b & 0x0F;
            more = 2;
        } else if (b >= 0xC0) {
            u = b & 0x1F;
            more = 1;
        }
        // Each further byte adds six bits: E2 94 82 starts as 2, becomes 0x94, then 0x2502.
        for (int k = 0; k < more; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[++i]) & 0x3F);
        ++i;
        int w = KalvoWidth(u);
        // The terminal's own table wins where it gives a width; a negative answer keeps KALVO's.
        if (width && width(u) >= 0) w = width(u);
        // A zero-width character rides on the cell before; the model keeps
        // only base characters.
        if (w == 0) continue;
        const size_t at = static_cast<size_t>(row) * cols + col;
        // Overwriting half of a two-cell character blanks its other half.
        if (glyph[at] == kWideTail && col > 0) glyph[at - 1] = U' ';
        if (col + 1 < cols && glyph[at + 1] == kWideTail) glyph[at + 1] = U' ';
        glyph[at] = u;
        attr[at] = curAttr;
        if (w == 2 && !width) {
            ASSERT_LT(col + 1, cols) << "a two-cell character sent to the last column";
        }
        if (w == 2 && col + 1 < cols) {
            // The new tail may itself cover the left half of another two-cell glyph, whose own
            // tail is then blanked.
            if (col + 2 < cols && glyph[at + 2] == kWideTail) glyph[at + 2] = U' ';
            glyph[at + 1] = kWideTail;
            attr[at + 1] = curAttr;
            // Steps onto the tail; the next step leaves it, unless the tail is in the last column,
            // where the cursor stays.
            ++col;
        }
        if (col + 1 < cols) ++col;
    }
}

char32_t ShownGlyph(const Cell& cell) { return CellBaseChar(cell.ch); }

int ShownCellAttr(const Cell& cell) { return ShownAttr(cell.ch, cell.attr); }

ScreenReplay::ScreenReplay(int (*width)(char32_t)) { term.width = width; }

void ScreenReplay::Update() {
    VIOMODEINFO mode{};
    VioGetMode(&mode);
    if (mode.col != term.cols || mode.row != term.rows) {
        // Assigning a new model replaces every field, so the width table is saved and put back.
        auto* width = term.width;
        term = ModelTerminal(mode.col, mode.row);
        term.width = width;
        ForgetTermScreen(&screen, mode.col, mode.row, true);
    }
    std::vector<Cell> cells;
    for (uint16_t r = 0; r < mode.row; ++r)
        for (uint16_t c = 0; c < mode.col; ++c) cells.push_back(HeadlessCell(r, c));
    uint16_t row = 0, col = 0;
    bool visible = false;
    HeadlessCursor(&row, &col, &visible);
    std::string out;
    RenderScreen(ModelCaps(), &screen, cells.data(), row, col, visible, &out);
    term.Play(out);
}

std::string ScreenReplay::Wrong(char32_t odd) const {
    std::string wrong;
    for (int r = 0; r < term.rows; ++r) {
        for (int c = 0; c < term.cols; ++c) {
            const Cell cell = HeadlessCell(static_cast<uint16_t>(r), static_cast<uint16_t>(c));
            // Play stores kWideTail to the right of a two-cell glyph, so a tail cell is compared
            // as that marker.
            const char32_t glyph = cell.ch == kWideTail ? kWideTail : ShownGlyph(cell);
            if (glyph == odd) continue;
            if (term.At(r, c) != glyph || term.AttrAt(r, c) != ShownCellAttr(cell))
                wrong += " " + std::to_string(r) + ":" + std::to_string(c);
        }
    }
    return wrong;
}
