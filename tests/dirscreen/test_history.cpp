// Recording directories in the history: the first one, a repeat, a new one
// saving the position left, the switch being off, and a failed allocation.
#include <gtest/gtest.h>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/history.h"
#include "platform/sync.h"
#include "support/world.h"

namespace {

class History : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }
    void At(int32_t cursor, int32_t page, int32_t pagePos) {
        DirList.cursor = cursor;
        DirList.page = page;
        DirList.pagePos = pagePos;
    }
};

TEST_F(History, PushRecordsNewDirectoriesAndSavesThePositionLeft) {
    At(7, 0, 7);
    ASSERT_EQ(HistoryPush("C:", "\\"), 0);
    HistoryEntry* first = HistoryList.top;
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->path, "C:\\");
    EXPECT_EQ(first->older, nullptr);
    EXPECT_EQ(first->newer, nullptr);
    EXPECT_EQ(DirList.cursor, 1);
    EXPECT_EQ(DirList.page, 0);
    EXPECT_EQ(DirList.pagePos, 1);

    // The same directory again changes nothing, the cursor included.
    At(50, 1, 8);
    ASSERT_EQ(HistoryPush("C:", "\\"), 0);
    EXPECT_EQ(HistoryList.top, first);
    EXPECT_EQ(DirList.cursor, 50);

    // Another one: the position in the one left is kept with it. Counts
    // above 32,767 are kept whole.
    At(40000, 952, 28);
    ASSERT_EQ(HistoryPush("C:", "\\DOCS"), 0);
    HistoryEntry* second = HistoryList.top;
    ASSERT_NE(second, first);
    EXPECT_STREQ(second->path, "C:\\DOCS");
    EXPECT_EQ(second->older, first);
    EXPECT_EQ(second->newer, nullptr);
    EXPECT_EQ(first->newer, second);
    EXPECT_EQ(first->cursor, 40000);
    EXPECT_EQ(first->page, 952);
    EXPECT_EQ(first->pagePos, 28);
    EXPECT_EQ(DirList.cursor, 1);
    EXPECT_EQ(DirList.page, 0);
    EXPECT_EQ(DirList.pagePos, 1);

    // Paths compare exactly.
    ASSERT_EQ(HistoryPush("C:", "\\docs"), 0);
    EXPECT_STREQ(HistoryList.top->path, "C:\\docs");
    EXPECT_EQ(HistoryList.top->older, second);
}

TEST_F(History, NothingIsRecordedWhileTheHistoryIsOff) {
    ClearBit(DirHistory);
    At(5, 0, 5);
    EXPECT_EQ(HistoryPush("C:", "\\"), 0);
    EXPECT_EQ(HistoryList.top, nullptr);
    EXPECT_EQ(DirList.cursor, 5);
}

TEST_F(History, AFailedAllocationLeavesTheHistoryAsItWas) {
    ASSERT_EQ(HistoryPush("C:", "\\"), 0);
    HistoryEntry* first = HistoryList.top;
    At(9, 0, 9);
    FailNextAllocations(1);
    EXPECT_EQ(HistoryPush("C:", "\\DOCS"), 1);
    EXPECT_STREQ(MessageText, "DosAllocMem error, not enough memory");
    EXPECT_EQ(HistoryList.top, first);
    EXPECT_EQ(first->newer, nullptr);
    EXPECT_EQ(DirList.cursor, 9);
}

}  // namespace
