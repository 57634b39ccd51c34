// ScreenGeometry: the size of the text screen and the rows derived from it,
// and the logical video buffer Lvb that every drawing writes.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

struct ScreenGeometryRecord {
    uint16_t Rows = 25;
    uint16_t Cols = 80;
    uint16_t TextRows = 21;    // rows of the list or text area, screen rows 2 to Rows - 3
    uint16_t LastCol = 79;
    uint16_t FooterRow = 23;   // first of the two bottom rows
    uint16_t MessageRow = 11;  // top row of the message box
    uint32_t ScreenBytes = 4000;
};

extern ScreenGeometryRecord ScreenGeometry;

// Recomputes every field from a mode's columns and rows.
void SetGeometry(uint16_t cols, uint16_t rows);

// The geometry as last set, for threads other than the main thread (the
// mouse thread): a consistent copy, where ScreenGeometry itself is rewritten
// field by field on a resize.
ScreenGeometryRecord GeometrySnapshot();

// The logical video buffer: Cols cells a row; offsets count two bytes a cell.
extern Cell* Lvb;
extern uint32_t LvbLength;
// Takes the buffer from the console (start-up and after a mode change).
void AttachLvb();
// Cell (row, col) of Lvb.
inline Cell& LvbAt(uint16_t row, uint16_t col) { return Lvb[static_cast<uint32_t>(row) * ScreenGeometry.Cols + col]; }
// Shows whole rows first..last of Lvb.
void ShowRows(uint16_t first, uint16_t last);
void ShowScreen();
