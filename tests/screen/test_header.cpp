// Header rows, the mode indicators and the toggles that change them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/history.h"
#include "platform/console.h"
#include "platform/sync.h"
#include "screen/header.h"
#include "screen/toggles.h"
#include "support/world.h"

namespace {

// Checks the header rows as text and colour in the headless screen: which of the three header
// texts is up, and the mode letters that begin at column 71 of row 0. The fixture resets the world
// and fills in the texts. A test then sets bits or settings and redraws, or calls a toggle, which
// redraws the letters itself. Letters are read back by position, so Indicators(6).back() is the
// one at column 76.
std::string Indicators(size_t count) { return ScreenRow(0).substr(71, count); }

class HeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetWorld();
        std::strcpy(DirHeader[0], " Arc aTtr Copy");
        std::strcpy(DirHeader[1], " F1=Help");
        std::strcpy(LocateHeader[0], " Locate:");
        std::strcpy(LocateHeader[1], " F2=LocEnd");
        std::strcpy(FileHeader[0], " Goto sPec");
        std::strcpy(FileHeader[1], " F1=Help");
    }
};

TEST_F(HeaderTest, RowIsTextThenBlanksInBorderColour) {
    DrawHeaderRow(1);
    // The text takes 8 columns, so 72 blanks fill the row to 80; columns 0, 8 and 79 below are the
    // text's start, the first blank after it and the last cell.
    EXPECT_EQ(ScreenRow(1), " F1=Help" + std::string(72, ' '));
    for (uint16_t col : {0, 8, 79}) EXPECT_EQ(HeadlessAttr(1, col), Settings.BorderColor) << col;
}

TEST_F(HeaderTest, RowLongerThanTheScreenIsCut) {
    std::memset(DirHeader[1], 'x', 100);
    DirHeader[1][100] = '\0';
    DrawHeaderRow(1);
    EXPECT_EQ(ScreenRow(1), std::string(80, 'x'));
    EXPECT_EQ(ScreenRow(2), std::string(80, ' '));  // nothing wrapped into the next row
}

TEST_F(HeaderTest, IndicatorsOfEachScreen) {
    UpdateIndicators();
    DrawHeaderRow(0);
    EXPECT_EQ(Indicators(8), "B2fIlDcs");
    EXPECT_EQ(ScreenRow(0).substr(0, 14), " Arc aTtr Copy");

    SetBit(LocateMode);
    Settings.DirColumns = 5;
    Settings.ArchiveAction = 'P';
    UpdateIndicators();
    DrawHeaderRow(0);
    EXPECT_EQ(ScreenRow(0).substr(0, 8), " Locate:");
    EXPECT_EQ(Indicators(8), "B5fIlPcS");

    // LocateMode is still set here, so this also shows that FileScreen wins over it.
    SetBit(FileScreen);
    SetBit(LineWrap);
    UpdateIndicators();
    DrawHeaderRow(0);
    EXPECT_EQ(ScreenRow(0).substr(0, 10), " Goto sPec");
    EXPECT_EQ(Indicators(5), "BcTWh");
}

TEST_F(HeaderTest, TogglesFlipAndRedrawTheirLetter) {
    ToggleBeep();
    EXPECT_FALSE(IsSet(BeepOn));
    EXPECT_EQ(Indicators(1), "b");
    ToggleLoopMenu();
    EXPECT_EQ(Indicators(8), "b2fILDcs");
    ToggleIfsView();
    EXPECT_EQ(Indicators(8), "b2FILDcs");
    ToggleCase();  // the directory screen's case switch is the locate one
    EXPECT_TRUE(IsSet(LocateCase));
    EXPECT_FALSE(IsSet(CaseSearch));
    for (char expected : {'K', 'P', 'D'}) {
        CycleArchiveAction();
        EXPECT_EQ(Settings.ArchiveAction, expected);
        EXPECT_EQ(Indicators(6).back(), expected);
    }
}

TEST_F(HeaderTest, FileScreenToggles) {
    SetBit(FileScreen);
    // A lambda without captures can still reach a static. The static outlives the test, so it is
    // set back to 0 for a repeated run.
    static int leftResets = 0;
    leftResets = 0;
    ScreenRecord fileScreen;
    fileScreen.textFromLeft = [] { ++leftResets; };
    PutScreenUp(&fileScreen);
    ToggleCase();
    EXPECT_TRUE(IsSet(CaseSearch));
    EXPECT_FALSE(IsSet(LocateCase));
    ToggleLineWrap();
    EXPECT_TRUE(IsSet(LineWrap));
    EXPECT_EQ(leftResets, 1);
    ToggleLineWrap();
    EXPECT_EQ(leftResets, 1);  // only turning wrap on resets the scroll
    ToggleHexMode();
    EXPECT_TRUE(IsSet(HexMode));
    EXPECT_TRUE(IsSet(HexAlign));
    EXPECT_TRUE(IsSet(HexResync));
    // Turning hex mode on has set HexResync. With the bit cleared here, the check below shows that
    // turning hex mode off does not set it again.
    ClearBit(HexResync);
    ToggleHexMode();
    EXPECT_FALSE(IsSet(HexMode));
    EXPECT_FALSE(IsSet(HexResync));
    EXPECT_EQ(Indicators(5), "BCTwh");
    TakeScreenDown(&fileScreen);
}

TEST_F(HeaderTest, HistoryToggleThatCannotRecordStaysOff) {
    ASSERT_TRUE(IsSet(DirHistory));
    ASSERT_EQ(HistoryPush("C:", "\\A"), 0);
    ASSERT_EQ(HistoryPush("C:", "\\B"), 0);
    ToggleDirHistory();
    EXPECT_FALSE(IsSet(DirHistory));
    EXPECT_EQ(HistoryList.top, nullptr);  // emptied
    // Switching history back on needs memory. With the next allocation made to fail, the bit stays
    // clear and the error shows in row 12, the text row of a box whose top is row 11 on 25 rows.
    FailNextAllocations(1);
    ToggleDirHistory();
    EXPECT_FALSE(IsSet(DirHistory));
    EXPECT_EQ(Indicators(4).back(), 'i');
    EXPECT_NE(ScreenRow(12).find("DosAllocMem error, not enough memory"), std::string::npos);
    EXPECT_STREQ(MessageText, "");  // shown, then emptied
}

}  // namespace
