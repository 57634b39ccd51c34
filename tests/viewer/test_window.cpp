// The read window: blocks are read only when a scan crosses into one that
// the window does not hold, a half's number always names what it holds, and
// bytes that a read did not deliver are never those of another block.
#include <sys/types.h>
#include <unistd.h>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "platform/keydecode.h"
#include "support/world.h"
#include "viewer/fileview.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

// Block k filled with the letter 'a' + k.
std::string Lettered(int blocks) {
    std::string s;
    for (int k = 0; k < blocks; ++k) s += std::string(BlockSize, static_cast<char>('a' + k));
    return s;
}

class Window : public ViewerTest {};

TEST_F(Window, ACrossingReadsTheBlockOnlyWhenItsHalfHoldsAnother) {
    Name("f.txt", Lettered(5));
    Open();
    EXPECT_EQ(FileView.EvenBlock, 0u);
    EXPECT_EQ(FileView.OddBlock, 1u);
    ViewCursor c = CursorAt(0);
    for (uint64_t i = 0; i < 4 * BlockSize - 1; ++i) ASSERT_FALSE(StepForward(c));
    EXPECT_EQ(CursorOffset(c), 4 * uint64_t{BlockSize} - 1);
    EXPECT_EQ(CursorByte(c), 'd');
    EXPECT_EQ(FileView.EvenBlock, 2u);
    EXPECT_EQ(FileView.OddBlock, 3u);

    // Back to the top: only half 0 is read again; half 1 still holds block 3.
    c = CursorAt(0);
    EXPECT_EQ(FileView.EvenBlock, 0u);
    EXPECT_EQ(FileView.OddBlock, 3u);
    for (uint64_t i = 0; i < BlockSize; ++i) ASSERT_FALSE(StepForward(c));
    EXPECT_EQ(FileView.OddBlock, 1u);
    EXPECT_EQ(CursorByte(c), 'b');
    // Back and forth across that seam reads nothing more and stays right.
    ASSERT_FALSE(StepBack(c));
    EXPECT_EQ(CursorByte(c), 'a');
    ASSERT_FALSE(StepForward(c));
    EXPECT_EQ(CursorByte(c), 'b');
}

TEST_F(Window, StepsStopAtBothEndsOfTheFile) {
    const std::string s = Lettered(2) + "z";  // 31,744 x 2 + 1 bytes
    Name("f.txt", s);
    Open();
    ViewCursor c = CursorAt(FileView.LastOffset);
    EXPECT_EQ(CursorByte(c), 'z');
    EXPECT_EQ(FileView.EvenBlock, 2u);
    EXPECT_TRUE(StepForward(c));
    ASSERT_FALSE(StepBack(c));
    EXPECT_EQ(CursorByte(c), 'b');
    c = CursorAt(0);
    EXPECT_TRUE(StepBack(c));
    EXPECT_EQ(CursorOffset(c), 0u);
}

TEST_F(Window, ASmallerFileReadsAsZerosNeverAsOtherBlocks) {
    Name("f.txt", Lettered(4));
    Open();
    // The file loses its last two blocks while it is shown.
    ASSERT_EQ(truncate(tree->Host("f.txt").c_str(), BlockSize + 10), 0);
    EXPECT_EQ(ByteAt(2 * uint64_t{BlockSize} + 5), 0);  // half 0 held block 0 ('a')
    EXPECT_EQ(ByteAt(3 * uint64_t{BlockSize} + 5), 0);  // half 1 held block 1 ('b')
    EXPECT_EQ(ByteAt(BlockSize + 5), 'b');
}

TEST_F(Window, ARefusedMoveAfterALongScanShowsTheSameView) {
    Name("f.txt", "short\n" + std::string(5 * BlockSize, 'x'));
    PostWaitForCount();  // the thumb moves once the count is final
    PostKey(Key(SC_DOWN));
    QueueShot("on line 2");
    PostKey(Key(SC_DOWN));  // scans five blocks for a line end that is not there
    QueueShot("Down refused");
    PostKey(AltKey(SC_T));  // two redraws from the kept position
    PostKey(AltKey(SC_T));
    QueueShot("redrawn");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_EQ(TakenShots().size(), 3u);
    const Shot& line2 = Taken("on line 2");
    EXPECT_EQ(line2.topLine, 2u);
    EXPECT_EQ(Taken("Down refused").topLine, 2u);
    EXPECT_EQ(Taken("Down refused").textTop, 6u);
    EXPECT_EQ(Taken("Down refused").text, line2.text);
    for (int r = 2; r < 23; ++r) EXPECT_EQ(Taken("redrawn").text[r], line2.text[r]) << r;
    EXPECT_EQ(line2.text[2].substr(0, 79), std::string(79, 'x'));
}

}  // namespace
