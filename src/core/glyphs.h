// The code page 437 glyphs KALVO draws with, in one place: the arrows of
// both screens, the file screen's scroll bar, the mark's check, the short-
// name layout's column separator and the message box's frame.
#pragma once

#include <cstdint>

constexpr uint8_t kUpArrow = 0x18;
constexpr uint8_t kDownArrow = 0x19;
constexpr uint8_t kScrollTrack = 0xB1;
constexpr uint8_t kScrollThumb = 0xB2;
constexpr uint8_t kCheckMark = 0xFB;
constexpr uint8_t kColumnSeparator = 0xBA;

constexpr uint8_t kBoxTopLeft = 0xDA;
constexpr uint8_t kBoxTopRight = 0xBF;
constexpr uint8_t kBoxBottomLeft = 0xC0;
constexpr uint8_t kBoxBottomRight = 0xD9;
constexpr uint8_t kBoxHorizontal = 0xC4;
constexpr uint8_t kBoxVertical = 0xB3;
