// FileView: the state of the file on the file screen (its handle and size,
// the read window's block numbers, the text and hex top positions, the
// horizontal scroll and the top line number). Offsets, block numbers and
// line numbers are 64-bit, so every byte and line of any file is reachable.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

// A block of the file: block k holds offsets k * BlockSize to
// (k + 1) * BlockSize - 1; even blocks live in half 0 of the window, odd ones
// in half 1.
constexpr uint32_t BlockSize = 31744;
constexpr uint32_t kWindowBytes = 2 * BlockSize;  // the two halves, 63,488 bytes

struct FileViewRecord {
    HFILE FileHandle = -1;
    uint64_t FileSize = 0;
    uint64_t LastOffset = 0;  // FileSize - 1; 0 for an empty file
    uint32_t ReadSize = 0;    // bytes asked for by the last read; 0 before the first
    uint64_t EvenBlock = 0;   // block held in half 0
    uint64_t OddBlock = 1;    // block held in half 1
    uint64_t CurBlock = 0;    // block of the position being worked on
    uint64_t TextTop = 0;     // first byte of the text view's top line
    uint64_t HexTop = 0;      // first byte of the hex view's top row, a multiple of 16
    uint64_t LeftColumn = 0;  // columns skipped at the start of every text line
    uint64_t TopLine = 1;     // number of the line that starts at TextTop; 0 while not known
    // With line wrap, the top row may lie inside a line longer than the
    // screen: RowTop is where it starts, while RowTopOf still equals TextTop.
    uint64_t RowTop = 0;
    uint64_t RowTopOf = ~uint64_t{0};
    bool open = false;
};

extern FileViewRecord FileView;
