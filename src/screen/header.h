// The two header rows of both screens and the mode indicators in row 0.
#pragma once

#include <cstdint>

constexpr int kHeaderSize = 136;  // at least 135 characters and the terminator

// Header texts, filled by the screens when they draw their frames.
extern char DirHeader[2][kHeaderSize];
extern char LocateHeader[2][kHeaderSize];
extern char FileHeader[2][kHeaderSize];

// Writes the active screen's header text for row 0 or 1 in BorderColor.
void DrawHeaderRow(uint16_t row);
// Puts the indicator letters into the active screen's row 0 text.
void UpdateIndicators();
