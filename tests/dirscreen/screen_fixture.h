// What the directory screen tests share: a fresh world per test with the
// working directory put back, hand-built entry lists, queued keys and clicks,
// and named shots of the screen taken at points in the key sequence.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dirmodel/dirlist.h"
#include "platform/os2types.h"
#include "support/listbuilder.h"
#include "support/shot.h"

class DirScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::string startDir;
};

// ---- hand-built lists --------------------------------------------------------

// Entries are added with the list builder (support/listbuilder.h).
// ".." first, files f02, f03, ... up to count entries, the last one the
// drive C:.
void BuildList(int32_t count);
// The 8.3 view with this many columns (IfsView on) or the long-name view;
// the list is laid out with the cursor on entry 1.
void LayOut(int columns, bool shortNames = true);
// Puts the light bar on an entry as a re-read would, without drawing.
void PlaceCursor(int32_t cursor);

// ---- keys, clicks and shots ----------------------------------------------------

KBDKEYINFO Plain(uint8_t scan);  // a key without Alt or Ctrl, as the keyboard gives it
void Keys(std::initializer_list<KBDKEYINFO> keys);
void Type(const std::string& text);  // each character as typed
void Click(uint16_t row, uint16_t col, uint32_t time);

// Shots: support/shot.h (QueueShot, Taken).
// Queues work of the test's own to run at that point on the main thread.
void QueueTask(void (*task)());

// Runs the directory screen on filespec (a directory) until it returns.
int RunOn(const std::string& kalvoDir);

// Tone pitches of the two beeps.
constexpr uint32_t kPlainBeepHz = 200;
constexpr uint32_t kBoundaryBeepHz = 10000;
