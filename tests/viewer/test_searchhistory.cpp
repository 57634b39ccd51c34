// The search prompt's history: Up and Down step through the patterns
// searched for, newest first, back to what was typed; a pattern searched
// again moves up; only the last 20 are kept.
#include <string>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/screens.h"
#include "platform/keydecode.h"
#include "support/shot.h"
#include "support/world.h"
#include "viewer/searchhistory.h"
#include "viewer_fixture.h"

namespace {

using SearchHistoryTest = ViewerTest;

TEST_F(SearchHistoryTest, KeepsTheLastTwentyNewestLastWithoutRepeats) {
    for (int i = 0; i < 25; ++i) RememberPattern(("p" + std::to_string(i)).c_str());
    ASSERT_EQ(SearchHistory.count, kSearchHistorySize);
    EXPECT_EQ(SearchHistory.items[0], "p5");
    EXPECT_EQ(SearchHistory.items[19], "p24");
    RememberPattern("p10");  // moves up, nothing is lost
    RememberPattern("");     // nothing entered is not remembered
    ASSERT_EQ(SearchHistory.count, kSearchHistorySize);
    EXPECT_EQ(SearchHistory.items[0], "p5");
    EXPECT_EQ(SearchHistory.items[4], "p9");
    EXPECT_EQ(SearchHistory.items[5], "p11");
    EXPECT_EQ(SearchHistory.items[19], "p10");
}

TEST_F(SearchHistoryTest, UpAndDownInThePromptStepThroughThem) {
    Name("f.txt", "top\nalpha\nbeta\ngamma\nx marks\n");
    auto search = [](const std::string& text) {
        PostKey(Key(SC_F2));
        TypeLine(text);
        PostKey(Key(SC_HOME));
    };
    search("beta");
    search("alpha");
    search("gamma");
    search("alpha");  // now the newest: alpha, then gamma, then beta
    // Up twice: gamma.
    PostKey(Key(SC_F2));
    PostKey(Key(SC_UP));
    PostKey(Key(SC_UP));
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    QueueShot("gamma");
    PostKey(Key(SC_HOME));
    // gamma moved up: beta, alpha, gamma. Up past the oldest stays on it
    // (beta); Down steps to alpha.
    PostKey(Key(SC_F2));
    for (int i = 0; i < 5; ++i) PostKey(Key(SC_UP));
    PostKey(Key(SC_DOWN));
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    QueueShot("alpha");
    PostKey(Key(SC_HOME));
    // What was typed comes back below the newest.
    PostKey(Key(SC_F2));
    PostKey(Typed('x'));
    PostKey(Key(SC_UP));
    PostKey(Key(SC_DOWN));
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    QueueShot("typed");
    PostKey(Key(SC_ESC));
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0) << MessageText;
    EXPECT_EQ(Taken("gamma").topLine, 4u);
    EXPECT_EQ(Taken("alpha").topLine, 2u);
    EXPECT_EQ(Taken("typed").topLine, 5u);
}

}  // namespace
