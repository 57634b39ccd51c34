// The name of an entry in the rows that end with it (the long-name and the
// Linux views): coloured by type, its type mark in the cell after it, or in
// the directory arrow's cell when the name fills the row.
#pragma once

#include "dirscreen/cellwriter.h"

struct DirEntry;

void NameWithMark(CellWriter& w, const DirEntry* e, int arrowCell);
// One row of the Linux view: mode, owner, group, size, date and time, the
// mark and arrow cells, the name and a link's target.
void DrawLinuxRow(const DirEntry* e, uint16_t row);
