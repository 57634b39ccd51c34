// The option summary screen: its page on screens of several sizes, the
// wait for a key, and the order of the follow-up and the line-count lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "commands/option_summary.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "support/world.h"
#include "viewer/linecount.h"

namespace {

const std::vector<std::string> kPage = {
    "  \xEC KALVO v3.3 - A Fullscreen Directory/File Viewing Program for Linux \xEC",
    "",
    "           Syntax:  kalvo [options] [--] [path | file...]  (wildcards valid)",
    "  OPTIONS",
    "  /1bf    Border b/f colors (0-F)       /Mn     Mouse-per-second rate (1-1000)",
    "  /2bf    Text b/f colors (0-F)         /Pn     Msg clear pause seconds (0-9)",
    "  /3bf    Marked text b/f colors (0-F)  /S[+-]  Case sensitive search",
    "  /B[+-]  Beep mode                     /Tn     Tab & LR scroll size (1-8)",
    "  /Dn     Number of dir columns (1-5)   /V[c,]r Number of video cols,rows",
    "  /F[+-]  8.3 view on IFS (non-FAT)     /W[+-]  Line wrap",
    "  /H[+-]  Dot entries shown (. key)     /Yn     Locate mode seconds (0-9);",
    "  /I[+-]  Directory history             /Z[+-]  Locate mode case sensitivity",
    "  /L[+-]  Loop directory menu",
    "  /N[+-]  Names coloured by LS_COLORS   /U[+-]  Linux view (ls -l) of entries",
    "  /An     Archive list file action - K=keep, D=delete, P=prompt",
    "",
    "  /Cext~pgm[~op1~optn~]  ext  = Arc extension, pgm = Arc pgm, opts = Arc options",
    "                         default pgms: unzip, tar, arj, lha, zoo, arc",
    "  /Efile[~op1~optn~]     Text editor and opts, default $VISUAL, $EDITOR or vi",
    "  /K[k|K][f|F][e|E][s|S][d|D][t|T][a|A]  Directory menu sort keys",
    "  /Xn      Execute program type     - 0, 1, 2 or 8; programs run in this",
    "                                      terminal, KALVO waiting or not",
    "  Any option may also be set in the KALVOFLAGS environment variable.",
    "",
    "  (Press a key to continue)",
};

// What the follow-up saw: the screen as it was left, and the state.
struct Seen {
    std::atomic<bool> called{false};
    std::vector<std::string> rows;
    std::vector<uint8_t> attrs;  // column 0 of each row
    bool usageShown = false;
    bool countLockHeld = false;
};
Seen seen;

void Forget() {
    seen.called = false;
    seen.rows.clear();
    seen.attrs.clear();
    seen.usageShown = false;
    seen.countLockHeld = false;
}

void Record() {
    seen.called = true;
    for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r) {
        seen.rows.push_back(HeadlessText(r));
        seen.attrs.push_back(HeadlessAttr(r, 0));
    }
    seen.usageShown = IsSet(UsageShown);
    bool mine = false;
    seen.countLockHeld = DosQueryMutexSem(LineCountMutex, &mine) && mine;
}

std::string Padded(const std::string& line, uint16_t cols) {
    std::string row = line.substr(0, cols);
    row.resize(cols, ' ');
    return row;
}

// Polls until done() holds; false after a generous limit.
template <typename Done>
bool WaitUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class Summary : public ::testing::Test {
protected:
    void SetUp() override { Forget(); }
};

TEST_F(Summary, PageFitsTheScreenSize) {
    struct Case {
        uint16_t cols, rows;
    };
    // 25 rows show every line and a blank row; 20 rows lose the closing
    // lines; 60 rows leave everything below blank; 40 columns cut each line.
    for (const Case c : {Case{80, 25}, Case{80, 20}, Case{132, 60}, Case{40, 25}}) {
        ResetWorld(c.cols, c.rows);
        Forget();
        Settings.BorderColor = 0x12;
        Settings.TextColor = 0x34;
        PostKey(CharKey('q'));
        OptionSummary(Record);

        ASSERT_TRUE(seen.called);
        ASSERT_EQ(seen.rows.size(), c.rows);
        for (uint16_t r = 0; r < c.rows; ++r) {
            const std::string expected = r < kPage.size() ? kPage[r] : "";
            EXPECT_EQ(seen.rows[r], Padded(expected, c.cols)) << c.cols << "x" << c.rows << " row " << r;
            EXPECT_EQ(seen.attrs[r], r < 3 ? 0x12 : 0x34) << c.cols << "x" << c.rows << " row " << r;
            EXPECT_EQ(HeadlessAttr(r, c.cols - 1), r < 3 ? 0x12 : 0x34) << "last column of row " << r;
        }
        EXPECT_TRUE(seen.usageShown);
        EXPECT_FALSE(seen.countLockHeld);
        EXPECT_FALSE(IsSet(UsageShown));
        EXPECT_FALSE(DosQueryMutexSem(LineCountMutex));
    }
}

TEST_F(Summary, WaitsForOneKeyThenCallsTheFollowUp) {
    ResetWorld();
    std::atomic<bool> shownWhileWaiting{false};
    std::thread user([&] {
        const bool shown = WaitUntil([] { return HeadlessText(22) == Padded(kPage[22], 80); });
        // Give a summary that did not wait the chance to run on.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shownWhileWaiting = shown && IsSet(UsageShown) && !seen.called;
        PostKey(CharKey('a'));
        PostKey(CharKey('b'));
    });
    OptionSummary(Record);
    user.join();
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_TRUE(seen.called);
    // Only the first key was taken.
    EXPECT_EQ(PendingInput(), 1u);
    EXPECT_FALSE(IsSet(UsageShown));
}

// The summary does not wait for a line count that is running: it is on
// screen while the count still holds its lock.
TEST_F(Summary, ShowsAtOnceWhileALineCountRuns) {
    ResetWorld();
    std::atomic<bool> counting{false};
    std::atomic<bool> release{false};
    std::atomic<bool> drawnDuringCount{false};
    std::thread counter([&] {
        DosRequestMutexSem(LineCountMutex, SEM_INDEFINITE_WAIT);
        counting = true;
        WaitUntil([&] { return release.load(); });
        DosReleaseMutexSem(LineCountMutex);
    });
    ASSERT_TRUE(WaitUntil([&] { return counting.load(); }));
    std::thread user([&] {
        drawnDuringCount = WaitUntil([] { return HeadlessText(0).find("KALVO v3.3") != std::string::npos; });
        PostKey(CharKey('q'));
        release = true;  // a summary that waited would go on only now
    });
    OptionSummary(Record);
    user.join();
    counter.join();
    EXPECT_TRUE(drawnDuringCount);
    ASSERT_TRUE(seen.called);
    EXPECT_EQ(seen.rows[0], Padded(kPage[0], 80));
}

}  // namespace
