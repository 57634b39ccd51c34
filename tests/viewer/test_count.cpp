// The line count in the background: the footer without the total while it
// runs and with it once it ends, a file left before its count ended, and a
// count that could not even begin.
#include <unistd.h>

#include <atomic>
#include <thread>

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

// Thirty short lines and then 128 MiB of hole.
constexpr off_t kBigFile = off_t{1} << 27;

class Count : public ViewerTest {
protected:
    // The file, with its count held where it stands (the hole takes no time
    // to count) until the test lets it go.
    void HeldFile(const std::string& rel) {
        std::string lines;
        for (int i = 0; i < 30; ++i) lines += "line\n";
        tree->File(rel, lines);
        ASSERT_EQ(truncate(tree->Host(rel).c_str(), kBigFile), 0);
        NameExisting(rel);
        HoldLineCount(true);
    }
};

TEST_F(Count, FooterGainsTheTotalWhenTheCountEnds) {
    HeldFile("big.txt");
    QueueShot("counting");
    // Once counted, the counter's own footer write has been queued; the
    // shot and Esc go behind it.
    PostScreenTask([] {
        HoldLineCount(false);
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
    HeldFile("big.txt");
    ASSERT_EQ(OpenViewFile(), 0);
    EXPECT_FALSE(CountIsFinal());
    CloseViewFile();
    HoldLineCount(false);
    Name("small.txt", "a\nb\r\nc\rd\n\re");
    Open();
    EXPECT_EQ(LineCount.load(), 5u);
    EXPECT_TRUE(CountIsFinal());
    EXPECT_EQ(FileView.FileSize, 11u);
}

// Nobody types and nothing waits for the count: it starts by itself once
// the screen has been idle, and its footer follows.
namespace {
std::thread idleWatch;
std::atomic<bool> countedWhileIdle{false};
// Run on the screen's first wait, with the count set up but not started.
void WatchTheIdleCount() {
    idleWatch = std::thread([] {
        for (int waited = 0; waited < 5000 && !CountIsFinal(); waited += 5) DosSleep(5);
        countedWhileIdle.store(CountIsFinal());
        QueueShot("idle");
        PostKey(Key(SC_ESC));
    });
}
}  // namespace

TEST_F(Count, TheCountStartsWhenTheScreenIsIdle) {
    Name("f.txt", "one\ntwo\nthree\n");
    countedWhileIdle.store(false);
    PostScreenTask(WatchTheIdleCount);
    ASSERT_EQ(ViewFile(), 0);
    idleWatch.join();
    EXPECT_TRUE(countedWhileIdle.load()) << "the count never started";
    EXPECT_EQ(Taken("idle").text[23].substr(0, 6), "1 of 3");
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
