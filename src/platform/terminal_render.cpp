// The output half of the terminal back end, free of any terminal call so
// that tests can read the bytes it would send.
#include "platform/terminal_render.h"

#include <algorithm>
#include <cctype>

#include "platform/console.h"

void ForgetTermScreen(TermScreen* screen, uint16_t cols, uint16_t rows, bool clear) {
    screen->cols = cols;
    screen->rows = rows;
    screen->shown.assign(static_cast<size_t>(cols) * rows, kUnknownCell);
    screen->row = screen->col = -1;
    screen->attr = -1;
    screen->cursorVisible = -1;
    screen->needClear = clear;
}

void AppendGlyph(std::string* out, char32_t ch) {
    uint32_t u = ch < 256 ? Cp437Glyph(static_cast<uint8_t>(ch)) : static_cast<uint32_t>(ch);
    // Nothing that a terminal would take for a control or cannot encode.
    if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u < 0xE000) || u > 0x10FFFF) u = '?';
    if (u < 0x80) {
        out->push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (u >> 6)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (u >> 12)));
        out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (u >> 18)));
        out->push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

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
        for (size_t i = 0; i < total; ++i) {
            const Cell& cell = cells[i];
            if (cell == s->shown[i]) continue;
            if (caps.skipLastCell && i + 1 == total) {
                s->shown[i] = cell;
                continue;
            }
            const int row = static_cast<int>(i / cols), col = static_cast<int>(i % cols);
            if (row != s->row || col != s->col) caps.moveTo(out, row, col);
            if (cell.attr != s->attr) {
                *out += caps.attr[cell.attr];
                s->attr = cell.attr;
            }
            AppendGlyph(out, cell.ch);
            s->shown[i] = cell;
            s->row = row;
            // Where the cursor stands after the last column differs from one
            // terminal to the next: the next cell moves it explicitly.
            s->col = col + 1 < cols ? col + 1 : -1;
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
