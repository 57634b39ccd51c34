// What the file screen tests share: a fresh world with fixture files, a
// model of the line-end rules to check the scans against, and named shots
// of the screen taken while the key loop waits for its next key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/os2types.h"
#include "support/fixture_tree.h"
#include "support/shot.h"

// Line starts by the rules, computed byte by byte from the content: line k
// starts at starts[k - 1]; ends is the number of line ends.
struct LineModel {
    std::vector<uint64_t> starts;
    uint64_t ends = 0;
};
LineModel ModelOf(const std::string& content);
// The line index of the file counted last answers as the model does: the
// start of every line, and the line (number and start) of offset.
void ExpectIndexedLineStarts(const LineModel& m);
void ExpectIndexedLineAt(const LineModel& m, uint64_t offset);

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes rel with content and makes it the file CurrentPath names.
    void Name(const std::string& rel, const std::string& content);
    // The same with every 4 KiB page of NULs left a hole (a sparse file
    // where the file system keeps holes); false when writing failed.
    bool NameSparse(const std::string& rel, const std::string& content);
    // Names rel (an existing file) in CurrentPath.
    void NameExisting(const std::string& rel);
    // Opens the named file as ViewFile would (no drawing) and waits for the
    // line count to finish.
    void Open();

    std::unique_ptr<FixtureTree> tree;
};

// Keys for the key loop.
KBDKEYINFO Key(uint8_t scan);
KBDKEYINFO Typed(char c);
void TypeLine(const std::string& text);  // the characters (UTF-8) and Enter

// Shots of the screen: support/shot.h (QueueShot, Taken).
// Queues a wait for the line count, run when the key loop takes it.
void PostWaitForCount();
