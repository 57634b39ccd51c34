// Touch: the yymmddhhmm pairs (fields not given keep the file's own),
// the two-digit years, Enter for now (seconds 0, access and creation stamps
// untouched), odd lengths and impossible dates refused.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include "core/runstate.h"
#include "dirscreen/cursor.h"
#include "fileops/fileop.h"
#include "fileops/touchstamp.h"
#include "op_fixture.h"
#include "screen/message.h"

namespace {

using TouchTest = FileOpsTest;

struct tm LocalOf(time_t t) {
    struct tm out {};
    localtime_r(&t, &out);
    return out;
}

TEST_F(TouchTest, PairsSetTheFieldsTheyGiveAndKeepTheRest) {
    // An even second, since FTIME holds seconds in units of two: 36 is stored as 18 and comes back
    // whole, where 37 could not.
    const time_t start = LocalTime(2010, 5, 17, 8, 41, 36);
    // Years count from 1980, so 80 to 99 fall in the 1900s and lower pairs in the 2000s. The
    // seconds are kept until minutes are given: "96122415" leaves 41:36, "9612241530" ends at
    // 30:00.
    const struct {
        const char* touch;
        time_t expected;
    } cases[] = {
        {"96", LocalTime(1996, 5, 17, 8, 41, 36)},
        {"9612", LocalTime(1996, 12, 17, 8, 41, 36)},
        {"961224", LocalTime(1996, 12, 24, 8, 41, 36)},
        {"96122415", LocalTime(1996, 12, 24, 15, 41, 36)},
        {"9612241530", LocalTime(1996, 12, 24, 15, 30, 0)},
        {"0502", LocalTime(2005, 2, 17, 8, 41, 36)},
        {"7901", LocalTime(2079, 1, 17, 8, 41, 36)},
        {"8001", LocalTime(1980, 1, 17, 8, 41, 36)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touch);
        // Written anew for each case, so that a kept field comes from start and not from the case
        // before.
        t.File("a.txt", "x", start);
        Show();
        Select("a.txt");
        ResetMessages();
        Answers({Line(c.touch)});
        EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpDone);
        EXPECT_EQ(Asked().back(), "Touch a.txt to (yymmddhhmm), Enter for current >");
        EXPECT_EQ(MTime(t.Host("a.txt")), c.expected);
        EXPECT_EQ(BoxText(), "Touch successful");
    }
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(TouchTest, EnterAloneGivesNowWithSecondsZeroAndKeepsTheOtherStamps) {
    const time_t old = LocalTime(2003, 4, 5, 6, 7, 8);
    t.File("a.txt", "x");
    t.Stamp("a.txt", old, LocalTime(2004, 1, 1, 1, 1, 2));
    struct statx before {};
    // statx can succeed where the file system has no creation stamp; the mask bit tells whether
    // one came back, and without it that check is left out.
    const bool btime = statx(AT_FDCWD, t.Host("a.txt").c_str(), 0, STATX_BTIME, &before) == 0 &&
                       (before.stx_mask & STATX_BTIME);
    Show();
    Select("a.txt");
    const time_t from = time(nullptr);
    Answers({Line("")});
    EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpDone);
    const time_t to = time(nullptr);
    const time_t m = MTime(t.Host("a.txt"));
    EXPECT_EQ(LocalOf(m).tm_sec, 0);
    // Dropping the seconds moves the stamp back by up to 59: a run begun at 12:00:45 gives
    // 12:00:00, before from but within the 60 allowed.
    EXPECT_GE(m, from - 60);
    EXPECT_LE(m, to);
    EXPECT_EQ(ATime(t.Host("a.txt")), LocalTime(2004, 1, 1, 1, 1, 2));
    if (btime) {
        struct statx after {};
        ASSERT_EQ(statx(AT_FDCWD, t.Host("a.txt").c_str(), 0, STATX_BTIME, &after), 0);
        EXPECT_EQ(after.stx_btime.tv_sec, before.stx_btime.tv_sec);
    }
}

TEST_F(TouchTest, OddLengthsAndImpossibleDatesChangeNothing) {
    const time_t old = LocalTime(2003, 4, 5, 6, 7, 8);
    t.File("a.txt", "x", old);
    Show();
    Select("a.txt");
    for (const char* odd : {"9", "961", "96122"}) {
        SCOPED_TRACE(odd);
        Answers({Line(odd)});
        EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpStop);
        EXPECT_EQ(BoxText(), "Invalid date/time info entered");
        EXPECT_TRUE(IsSet(MessageShown));
    }
    // Whole pairs, so the length passes and the date itself fails: month 13, 30 February, hour 25.
    // That ends in OpFailed, where an odd length gives OpStop.
    for (const char* impossible : {"9613", "960230", "96010125"}) {
        SCOPED_TRACE(impossible);
        Answers({Line(impossible)});
        EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Unable to set file attributes for a.txt, invalid parameter");
        EXPECT_STREQ(MessageText, "");
    }
    Answers({Esc()});
    EXPECT_EQ(RunFileOp(TouchOp, CurrentEntry()), OpFailed);
    // The file was written once, before the loops, so this one check covers all seven runs, Esc
    // included.
    EXPECT_EQ(MTime(t.Host("a.txt")), old);
    EXPECT_FALSE(IsSet(DirModified));
}

TEST(TouchPairs, NumbersAreReadAsTheyStandAndCutToTheirFields) {
    FDATE date{};
    FTIME time{};
    date.year = 10, date.month = 3, date.day = 4;
    time.hours = 5, time.minutes = 6, time.twosecs = 7;
    ApplyTouchPairs(" 1 2x3", &date, &time);  // blank in front; reading stops at 'x'
    EXPECT_EQ(date.year, 21u);                // 01: 2001
    EXPECT_EQ(date.month, 2u);
    EXPECT_EQ(date.day, 0u);                  // "x3": no digit
    EXPECT_EQ(time.hours, 5u);
    EXPECT_EQ(time.twosecs, 7u);              // no minutes given: seconds kept
    // Nothing is range-checked at this level: 99 becomes 1999 - 1980 = 19, and a month of 15 is
    // stored as it is.
    ApplyTouchPairs("99-1", &date, &time);
    EXPECT_EQ(date.year, 19u);
    EXPECT_EQ(date.month, 15u);               // -1 cut to four bits

    DATETIME now;
    now.year = 2024, now.month = 2, now.day = 29, now.hours = 23, now.minutes = 59, now.seconds = 58;
    // Every field left by the calls above is replaced: 2024 - 1980 = 44, and the 58 seconds become
    // 0 rather than 29, as Enter for now needs.
    StampFromDateTime(now, &date, &time);
    EXPECT_EQ(date.year, 44u);
    EXPECT_EQ(date.month, 2u);
    EXPECT_EQ(date.day, 29u);
    EXPECT_EQ(time.hours, 23u);
    EXPECT_EQ(time.minutes, 59u);
    EXPECT_EQ(time.twosecs, 0u);
}

}  // namespace
