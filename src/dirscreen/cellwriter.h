// Writing one entry's cells left to right in both directory layouts; what
// does not fit before end is counted but not written.
#pragma once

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
    void Blanks(int n) {
        for (int i = 0; i < n; ++i) Put(' ', attr);
    }
};
