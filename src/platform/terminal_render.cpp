// The output half of the terminal back end, free of any terminal call so
// that tests can read the bytes it would send.
#include "platform/terminal_render.h"

#include <algorithm>
#include <cctype>

#include "platform/cellchar.h"
#include "platform/console.h"

void AppendAnsiMove(std::string* out, int row, int col) {
    // Formatted by hand: text beyond ASCII needs a move every few cells.
    char buf[16];
    char* p = buf + sizeof buf;
    *--p = 'H';
    for (unsigned v = static_cast<unsigned>(col) + 1; v != 0; v /= 10) *--p = static_cast<char>('0' + v % 10);
    *--p = ';';
    for (unsigned v = static_cast<unsigned>(row) + 1; v != 0; v /= 10) *--p = static_cast<char>('0' + v % 10);
    *--p = '[';
    *--p = '\x1b';
    out->append(p, static_cast<size_t>(buf + sizeof buf - p));
}

void ForgetTermScreen(TermScreen* screen, uint16_t cols, uint16_t rows, bool clear) {
    screen->cols = cols;
    screen->rows = rows;
    screen->shown.assign(static_cast<size_t>(cols) * rows, kUnknownCell);
    screen->row = screen->col = -1;
    screen->attr = -1;
    screen->cursorVisible = -1;
    screen->needClear = clear;
}

void AppendGlyph(std::string* out, char32_t ch) { AppendCellText(out, ch); }

void RenderScreen(const TermCaps& caps, TermScreen* s, const Cell* cells, int curRow, int curCol,
                  bool cursorVisible, std::string* out) {
    // The cursor is hidden while cells are written, so that it never
    // flickers across the screen.
    const bool anyChange = s->needClear || s->shown.empty() ||
                           !std::equal(s->shown.begin(), s->shown.end(), cells);
    if (anyChange && s->cursorVisible != 0) {
        *out += caps.hideCursor;
        s->cursorVisible = 0;
    }
    if (s->needClear) {
        *out += caps.attr[0x07];
        s->attr = 0x07;
        *out += caps.clear;
        s->row = s->col = -1;
        s->needClear = false;
    }
    if (anyChange) {
        const int cols = s->cols;
        const size_t total = s->shown.size();
        // Set after a narrow cell that is not plain ASCII: a terminal that
        // drew it two cells wide has covered the next one, which therefore
        // goes out again even when it did not change.
        bool rewriteNext = false;
        for (size_t i = 0; i < total; ++i) {
            const Cell& cell = cells[i];
            const int row = static_cast<int>(i / cols), col = static_cast<int>(i % cols);
            // A two-cell character goes out with its right half, and again
            // when either half changed: the terminal draws the pair as one.
            const bool pair = col + 1 < cols && cells[i + 1].ch == kWideTail && IsWideCode(cell.ch);
            if (cell == s->shown[i] && !(pair && cells[i + 1] != s->shown[i + 1]) && !rewriteNext) {
                if (pair) ++i;
                continue;
            }
            rewriteNext = false;
            const bool last = i + 1 == total || (pair && i + 2 == total);
            if (caps.skipLastCell && last) {
                s->shown[i] = cell;
                if (pair) s->shown[i + 1] = cells[i + 1];
                break;
            }
            const int width = pair ? 2 : 1;
            // The last column is always placed: whatever went before it on
            // the row, the row ends where it must.
            if (row != s->row || col != s->col || col + width == cols) caps.moveTo(out, row, col);
            const uint8_t attr = ShownAttr(cell.ch, cell.attr);
            if (attr != s->attr) {
                *out += caps.attr[attr];
                s->attr = attr;
            }
            // Half a character (its other half overwritten) shows as a blank.
            if (pair || (cell.ch != kWideTail && !IsWideCode(cell.ch)))
                AppendCellText(out, cell.ch);
            else
                out->push_back(' ');
            s->shown[i] = cell;
            if (pair) {
                ++i;
                s->shown[i] = cells[i];
            }
            s->row = row;
            // Where the cursor stands after the last column differs from one
            // terminal to the next, and after anything but plain ASCII the
            // terminal may have counted other cells than we did: the next
            // cell is placed by position, so that a disagreement never
            // travels along the row.
            const bool plain = cell.ch >= 0x20 && cell.ch < 0x7F;
            s->col = plain && col + width < cols ? col + width : -1;
            rewriteNext = !plain && width == 1 && col + 1 < cols;
        }
    }
    if (cursorVisible) {
        if (curRow != s->row || curCol != s->col) {
            caps.moveTo(out, curRow, curCol);
            s->row = curRow;
            s->col = curCol;
        }
        if (s->cursorVisible != 1) {
            *out += caps.showCursor;
            s->cursorVisible = 1;
        }
    } else if (s->cursorVisible != 0) {
        *out += caps.hideCursor;
        s->cursorVisible = 0;
    }
}

std::string WithoutPadding(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* end = s + 2;
            while (*end && (std::isdigit(static_cast<unsigned char>(*end)) || *end == '.' || *end == '*' ||
                            *end == '/')) {
                ++end;
            }
            if (*end == '>') {
                s = end;
                continue;
            }
        }
        out.push_back(*s);
    }
    return out;
}
