// Geometry, row text layout, the resolution table and the video mode change.
#include <gtest/gtest.h>

#include <cstring>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/text.h"
#include "platform/console.h"
#include "screen/videomode.h"
#include "support/world.h"

namespace {

// Checks the numbers that follow from a screen size, the helpers that pad row text, and the mode
// change itself. The geometry, padding and resolution tests call their functions directly, while
// the SetVideoMode tests start with ResetWorld, because they depend on the shared ScreenGeometry
// and MessageText. The prompt test queues its keys first and then calls SetVideoMode with 0, 0,
// which takes the size from them.
TEST(Geometry, DerivedRows) {
    // For 132x43 the text gets 43 - 4 = 39 rows, FooterRow is 43 - 2 = 41, MessageRow is 43 / 2 -
    // 1 = 20 with the half dropped, and 2 bytes a cell make 132 * 43 * 2 = 11352.
    struct Case {
        uint16_t cols, rows, textRows, lastCol, footer, message;
        uint32_t bytes;
    } cases[] = {
        {80, 25, 21, 79, 23, 11, 4000},
        {80, 50, 46, 79, 48, 24, 8000},
        {132, 43, 39, 131, 41, 20, 11352},
    };
    for (const Case& c : cases) {
        SetGeometry(c.cols, c.rows);
        const ScreenGeometryRecord& g = ScreenGeometry;
        EXPECT_EQ(g.TextRows, c.textRows) << c.rows;
        EXPECT_EQ(g.LastCol, c.lastCol);
        EXPECT_EQ(g.FooterRow, c.footer);
        EXPECT_EQ(g.MessageRow, c.message);
        EXPECT_EQ(g.ScreenBytes, c.bytes);
    }
}

TEST(RowText, PadAndCentre) {
    char t[32];
    std::strcpy(t, "abc");
    PadRight(t, 6, ' ');
    EXPECT_STREQ(t, "abc   ");
    std::strcpy(t, "abcdefgh");
    PadRight(t, 6, ' ');
    EXPECT_STREQ(t, "abcdefgh");
    std::strcpy(t, "42");
    PadLeft(t, 5, '.');
    EXPECT_STREQ(t, "...42");
    std::strcpy(t, "123456");
    PadLeft(t, 5, '.');
    EXPECT_STREQ(t, "123456");
    std::strcpy(t, "ab");
    // Of the 3 blanks left over, 1 goes in front and 2 behind.
    CenterText(t, 5, ' ');
    EXPECT_STREQ(t, " ab  ");
    std::strcpy(t, "");
    CenterText(t, 3, '*');
    EXPECT_STREQ(t, "***");
}

TEST(VideoMode, ResolutionTable) {
    // The rows pick the vertical resolution: 43 give 350 at 80 and at 132 columns. At 80 columns
    // they also pick the width, 640 for 200 and 350 lines, 720 for 400 and 480. The same 132x43 in
    // a window gives 720x400.
    struct Case {
        uint16_t cols, rows;
        bool windowed;
        uint16_t h, v;
    } cases[] = {
        {80, 12, false, 640, 200}, {80, 14, false, 640, 200}, {80, 23, false, 640, 200},
        {80, 21, false, 640, 350}, {80, 39, false, 640, 350}, {80, 43, false, 640, 350},
        {80, 29, false, 720, 480}, {80, 30, false, 720, 480}, {80, 54, false, 720, 480},
        {80, 60, false, 720, 480}, {80, 25, false, 720, 400}, {80, 50, false, 720, 400},
        {132, 43, false, 1056, 350}, {132, 25, false, 1056, 400}, {132, 43, true, 720, 400},
    };
    for (const Case& c : cases) {
        uint16_t h = 0, v = 0;
        ModeResolution(c.cols, c.rows, c.windowed, &h, &v);
        EXPECT_EQ(h, c.h) << c.cols << "x" << c.rows;
        EXPECT_EQ(v, c.v) << c.cols << "x" << c.rows;
    }
}

TEST(VideoMode, GivenSizeChangesGeometryAndMode) {
    ResetWorld();
    ASSERT_EQ(SetVideoMode(132, 43), 0u);
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 43);
    VIOMODEINFO mode;
    VioGetMode(&mode);
    EXPECT_EQ(mode.hres, 1056);
    EXPECT_EQ(mode.vres, 350);
    // Rows only: the columns stay.
    ASSERT_EQ(SetVideoMode(0, 50), 0u);
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 50);
    // The 132 columns kept and the 50 new rows, at 2 bytes a cell, make 13200.
    EXPECT_EQ(LvbLength, 132u * 50 * 2);
}

TEST(VideoMode, RefusedModeKeepsGeometryAndSaysWhy) {
    ResetWorld();
    EXPECT_EQ(SetVideoMode(2000, 25), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(ScreenGeometry.Cols, 80);
    EXPECT_STREQ(MessageText, "Invalid video parameters, invalid parameter");
}

}  // namespace

#include "core/keyevent.h"
#include "platform/keydecode.h"

namespace {

void Type(const char* text) {
    for (const char* p = text; *p; ++p) PostKey(CharKey(*p));
}

TEST(VideoMode, AskedSizeFromThePrompt) {
    ResetWorld();
    // The keys go into the queue before the call, because SetVideoMode reads them on this same
    // thread while it prompts.
    Type("132,43");
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    ASSERT_EQ(SetVideoMode(0, 0), 0u);
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 43);

    // A single number is taken as the rows, so the 132 columns stay.
    Type("50");
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    ASSERT_EQ(SetVideoMode(0, 0), 0u);
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 50);

    // Esc and an empty answer change nothing and say nothing.
    PostKey(MakeKey(0x1B, SC_ESC, false, 0, 1));
    EXPECT_EQ(SetVideoMode(0, 0), 1u);
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    EXPECT_EQ(SetVideoMode(0, 0), 1u);
    EXPECT_EQ(ScreenGeometry.Rows, 50);
    EXPECT_STREQ(MessageText, "");
}

}  // namespace
