// What the input tests share: a fresh world with the mouse open, the two
// input threads (started once per test program, as they never end), and
// helpers that feed the headless console and take keys from the hand-off.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/os2types.h"

class InputTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Starts KeyboardProcessThread and MouseProcessThread the first time and
// waits until the mouse is open.
void StartInputThreadsOnce();

// Takes the next key through WaitForInput once something is queued; false
// when nothing arrives within ms.
bool TakeKey(KBDKEYINFO* key, uint32_t ms = 2000);
// Waits for input even with nothing queued yet; after ms without a key it
// returns a key with scan kNoKeyScan instead of hanging.
constexpr uint8_t kNoKeyScan = 0xFE;
KBDKEYINFO WaitForKeyWithin(uint32_t ms);
// Runs feed and waits until the input queue has grown by one item, so that
// the next feed, possibly to the other input thread, arrives after it.
void FeedInOrder(const std::function<void()>& feed);
// Waits until the queue is non-empty or ms have passed; returns its size.
size_t WaitPending(uint32_t ms);

MOUEVENTINFO MouseAt(uint16_t fs, uint16_t row, uint16_t col, uint32_t time = 0);

// The directory screen on show as the mouse layer sees it: its RunState bit
// and its record with its key table (the header words' keys).
void DirScreenUp();
// Writes text at (row, col) as a screen's header or prompt would.
void PutText(uint16_t row, uint16_t col, const std::string& text);
// Writes a whole row: text padded with blanks to the row's end.
void PutRow(uint16_t row, const std::string& text);
// Column of the offset-th character of needle in the shown row; fails the
// test when needle is not there.
uint16_t ColumnOf(uint16_t row, const std::string& needle, size_t offset = 0);
