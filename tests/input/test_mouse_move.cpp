// Pointer moves: a timed message goes down (never a prompt's box), and the
// buffer is shown again around the pointer's cell.
#include <gtest/gtest.h>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "input/mouse.h"
#include "input_fixture.h"
#include "platform/console.h"
#include "screen/message.h"

using MouseMoveTest = InputTest;

TEST_F(MouseMoveTest, MoveTakesATimedMessageDownButNotAPrompt) {
    KBDKEYINFO key{};
    char text[] = "Copied 3 files";
    ShowMessage(text, 0, Center | AutoClear);
    ASSERT_TRUE(IsSet(MessageShown));
    EXPECT_FALSE(HandleMouseEvent(MouseAt(MOUSE_MOTION, 3, 3), &key));
    EXPECT_FALSE(IsSet(MessageShown));

    ShowMessage(text, 0, Center | AutoClear);
    SetBit(PromptActive);
    EXPECT_FALSE(HandleMouseEvent(MouseAt(MOUSE_MOTION, 3, 3), &key));
    EXPECT_TRUE(IsSet(MessageShown));
    ClearBit(PromptActive);
    ClearMessage(1);
}

TEST_F(MouseMoveTest, MoveShowsTheBufferAroundThePointerCell) {
    KBDKEYINFO key{};
    // Cells changed in the buffer but not yet shown.
    LvbAt(0, 0).ch = 'A';
    LvbAt(5, 10).ch = 'Q';
    LvbAt(7, 3).ch = 'Z';
    LvbAt(24, 79).ch = 'W';

    SetBit(PromptActive);
    HandleMouseEvent(MouseAt(MOUSE_MOTION, 7, 3), &key);
    EXPECT_EQ(HeadlessCell(5, 10).ch, U' ');
    ClearBit(PromptActive);

    HandleMouseEvent(MouseAt(MOUSE_MOTION, 7, 3), &key);
    EXPECT_EQ(HeadlessCell(0, 0).ch, U'A');
    EXPECT_EQ(HeadlessCell(5, 10).ch, U'Q');
    EXPECT_EQ(HeadlessCell(24, 79).ch, U'W');
    EXPECT_EQ(HeadlessCell(7, 3).ch, U' ');  // the pointer's own cell is left alone

    // The pointer in the first and in the last cell.
    LvbAt(7, 3).ch = 'Y';
    HandleMouseEvent(MouseAt(MOUSE_MOTION, 0, 0), &key);
    EXPECT_EQ(HeadlessCell(7, 3).ch, U'Y');
    LvbAt(0, 0).ch = 'B';
    LvbAt(24, 79).ch = 'V';
    HandleMouseEvent(MouseAt(MOUSE_MOTION, 24, 79), &key);
    EXPECT_EQ(HeadlessCell(0, 0).ch, U'B');
    EXPECT_EQ(HeadlessCell(24, 79).ch, U'W');
}
