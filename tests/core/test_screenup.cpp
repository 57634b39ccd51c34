// The record of the screen on show: the file screen on top of the directory
// screen, and the directory screen back when it leaves.
#include <gtest/gtest.h>

#include "core/screenup.h"

namespace {

TEST(ScreenUp, FileScreenRunsOnTopAndBringsTheOneBelowBack) {
    ScreenUp = nullptr;
    ScreenRecord dir, file;
    PutScreenUp(&dir);
    EXPECT_EQ(ScreenUp, &dir);
    PutScreenUp(&dir);  // already up: no loop of itself
    EXPECT_EQ(dir.below, nullptr);

    PutScreenUp(&file);
    EXPECT_EQ(ScreenUp, &file);
    EXPECT_EQ(file.below, &dir);
    TakeScreenDown(&dir);  // not on top: nothing
    EXPECT_EQ(ScreenUp, &file);

    TakeScreenDown(&file);
    EXPECT_EQ(ScreenUp, &dir);
    EXPECT_EQ(file.below, nullptr);
    TakeScreenDown(&dir);
    EXPECT_EQ(ScreenUp, nullptr);

    // The file screen alone (started on a file): nothing below it.
    PutScreenUp(&file);
    TakeScreenDown(&file);
    EXPECT_EQ(ScreenUp, nullptr);
}

}  // namespace
