// Changing the text mode (columns and rows) at run time.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

// 0 set; 1 the user cancelled the question; else the console's return code
// with the message in MessageText. A 0 keeps that value; both 0 asks.
APIRET SetVideoMode(uint16_t columns, uint16_t rows);
// The horizontal and vertical resolution a mode of this many rows asks for.
void ModeResolution(uint16_t cols, uint16_t rows, bool windowed, uint16_t* hres, uint16_t* vres);
