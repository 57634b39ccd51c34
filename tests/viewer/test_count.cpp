// The line count in the background: the footer without the total while it
// runs and with it once it ends, a file left before its count ended, and a
// count that could not even begin.
#include <unistd.h>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "support/world.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/moves.h"
#include "viewer/openfile.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

// Thirty short lines and then 128 MiB of holes: the first screen is drawn
// long before the count is done. No more than that: the count runs at the
// lowest priority, and on a machine busy with other work it only gets what
// the others leave.
constexpr off_t kSlowToCount = off_t{1} << 27;

class Count : public ViewerTest {
protected:
    void SlowFile(const std::string& rel) {
        std::string lines;
        for (int i = 0; i < 30; ++i) lines += "line\n";
        tree->File(rel, lines);
        ASSERT_EQ(truncate(tree->Host(rel).c_str(), kSlowToCount), 0);
        NameExisting(rel);
    }
};

TEST_F(Count, FooterGainsTheTotalWhenTheCountEnds) {
    SlowFile("big.txt");
    QueueShot("counting");
    // Once counted, the counter's own footer write has been queued; the
    // shot and Esc go behind it.
    PostScreenTask([] {
        WaitForLineCount();
        QueueShot("counted");
        PostKey(Key(SC_ESC));
    });
    ASSERT_EQ(ViewFile(), 0);
    ASSERT_EQ(TakenShots().size(), 2u);
    EXPECT_EQ(Taken("counting").text[23].substr(0, 22), "1                1    ");
    EXPECT_EQ(Taken("counting").thumbRow, 3);
    EXPECT_EQ(Taken("counted").text[23].substr(0, 22), "1 of 30          1    ");
    EXPECT_EQ(Taken("counted").text[23].substr(22, 6), "File: ");
}

TEST_F(Count, ALeftFileStopsCountingAndTheNextCountsFromNothing) {
    SlowFile("big.txt");
    ASSERT_EQ(OpenViewFile(), 0);
    EXPECT_FALSE(CountIsFinal());
    CloseViewFile();
    Name("small.txt", "a\nb\r\nc\rd\n\re");
    Open();
    EXPECT_EQ(LineCount.load(), 5u);
    EXPECT_TRUE(CountIsFinal());
    EXPECT_EQ(FileView.FileSize, 11u);
}

TEST_F(Count, ACountWithoutItsBufferCountsNothingAndNeverBlocks) {
    Name("f.txt", "one\ntwo\nthree\n");
    FailNextAllocations(1);
    PostWaitForCount();
    PostKey(Key(SC_END));     // waits for the count, which ended at once
    PostKey(AltKey(SC_T));    // two redraws
    PostKey(AltKey(SC_T));
    QueueShot("at the end");
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    FailNextAllocations(0);
    const Shot& s = Taken("at the end");
    EXPECT_EQ(s.text[23].substr(0, 6), "1 of 0");
    EXPECT_EQ(s.text[12].find("CountLinesThread"), std::string::npos);
    EXPECT_STREQ(MessageText, "");
}

}  // namespace
