// Writing one entry's cells left to right in both directory layouts; what
// does not fit before end is counted but not written.
#pragma once

#include <algorithm>
#include <string_view>

#include "core/celltext.h"
#include "dirscreen/entry_fields.h"
#include "platform/os2types.h"

struct CellWriter {
    Cell* cells;
    int end;  // first cell not written
    int x = 0;
    uint8_t attr;
    void Put(uint8_t ch, uint8_t a) {
        if (x < end) cells[x] = Cell{ch, a};
        ++x;
    }
    void Text(const char* s, int fieldWidth, bool rightAlign = false) {
        PutField([this](uint8_t ch) { Put(ch, attr); }, s, fieldWidth, rightAlign);
    }
    // A name, or a part of one, in a field of fieldWidth cells: cut there
    // without splitting a character, blanks after it. The text takes
    // textAttr (its colour by type), the blanks the row's own.
    void Name(std::string_view s, int fieldWidth, int textAttr = -1) {
        const int room = std::clamp(std::min(fieldWidth, end - x), 0, fieldWidth);
        if (room > 0) {
            const int used = PutText(cells + x, room, s, textAttr < 0 ? attr : static_cast<uint8_t>(textAttr));
            for (int i = used; i < room; ++i) cells[x + i] = Cell{' ', attr};
        }
        x += fieldWidth;
    }
    void Blanks(int n) {
        for (int i = 0; i < n; ++i) Put(' ', attr);
    }
};
