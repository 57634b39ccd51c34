// UTF-8 names in both layouts and every column count: each name shows as
// its own characters, cut at its field without splitting one, and every
// field after it starts in its column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/draw.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/term_model.h"
#include "support/world.h"

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

struct Name {
    const char* what;
    std::string name;
    std::string base8;  // the 8.3 view's base field, 8 cells as shown
    std::string ext3;   // its extension field, 3 cells
    // The long view's name as shown in width cells (blanks after it).
    std::string (*longShown)(const std::string& name, int width);
};

std::string Whole(const std::string& shown, int width, int cells) { return shown + std::string(width - cells, ' '); }

const std::string k85Wide = Repeat("日", 85);  // 255 bytes

const std::vector<Name> kNames = {
    {"ASCII", "plain.txt", "plain   ", "txt", [](const std::string& n, int w) { return Whole(n, w, 9); }},
    {"accented Latin", "café.txt", "café    ", "txt", [](const std::string& n, int w) { return Whole(n, w, 8); }},
    {"CJK", "日本語.md", "日本語  ", "md ", [](const std::string& n, int w) { return Whole(n, w, 9); }},
    {"emoji joined", "fam 👨\u200D👩\u200D👧.txt", "fam 👨👩", "txt",
     [](const std::string&, int w) { return Whole("fam 👨👩👧.txt", w, 14); }},
    {"combining accent", "cafe\u0301.txt", "cafe\u0301    ", "txt",
     [](const std::string& n, int w) { return Whole(n, w, 8); }},
    {"invalid byte", "bad\xE9.txt", "bad\u0398    ", "txt",
     [](const std::string&, int w) { return Whole("bad\u0398.txt", w, 8); }},
    {"control byte", "tab\x01x.txt", "tab\u263Ax   ", "txt",
     [](const std::string&, int w) { return Whole("tab\u263Ax.txt", w, 9); }},
    {"wide at the base's edge", "abcdefg日.txt", "abcdefg ", "txt",
     [](const std::string& n, int w) { return Whole(n, w, 13); }},
    {"wide extension", "x.日本", "x       ", "日 ", [](const std::string& n, int w) { return Whole(n, w, 6); }},
    {"255 bytes of wide characters", k85Wide, "日日日日", "   ",
     [](const std::string&, int w) { return Repeat("日", w / 2) + (w % 2 ? " " : ""); }},
};

// Columns of a file's name in the long view, by column count.
const int kLongNameColumn[] = {0, 32, 26, 17, 10, 3};

class Utf8Names : public DirScreenTest {};

TEST_F(Utf8Names, BothLayoutsEveryColumnCount) {
    for (const Name& n : kNames) {
        for (bool shortNames : {true, false}) {
            for (int columns = 1; columns <= 5; ++columns) {
                SCOPED_TRACE(std::string(n.what) + (shortNames ? " 8.3 view, " : " long view, ") +
                             std::to_string(columns) + " columns");
                ResetWorld(80, 8);
                ClearBit(FatDrive);
                AddFile(n.name, 5);
                AddFile("after.c", 5);  // the field order of the row below is the reference
                LayOut(columns, shortNames);
                if (shortNames)
                    DrawFatView();
                else
                    DrawLongView();
                ShowScreen();
                if (shortNames) {
                    const int width = DirList.cellWidth;
                    EXPECT_EQ(HeadlessUtf8(2, 0, 8), n.base8);
                    EXPECT_EQ(HeadlessText(2, 8, 1), " ");  // the mark's cell
                    EXPECT_EQ(HeadlessUtf8(2, 9, 3), n.ext3);
                    // Everything from the mark on stands where the plain row has it.
                    EXPECT_EQ(HeadlessText(2, 12, static_cast<uint16_t>(width - 12)),
                              HeadlessText(3, 12, static_cast<uint16_t>(width - 12)));
                    if (columns <= 4) {
                        EXPECT_EQ(HeadlessText(2, 12, 7), "      5");
                    }
                    EXPECT_EQ(HeadlessText(2, static_cast<uint16_t>(width - 1), 1), "\xBA");
                } else {
                    const int at = kLongNameColumn[columns];
                    EXPECT_EQ(HeadlessText(2, 0, static_cast<uint16_t>(at)), HeadlessText(3, 0, static_cast<uint16_t>(at)));
                    EXPECT_EQ(HeadlessUtf8(2, static_cast<uint16_t>(at), static_cast<uint16_t>(79 - at)),
                              n.longShown(n.name, 79 - at));
                }
            }
        }
    }
}

// A terminal that counts one character otherwise than KALVO does: the rows
// of names holding it still end in the last column, and the light bar
// stands where it must, as it moves over them.
int WideEAcute(char32_t u) { return u == U'é' ? 2 : -1; }
ScreenReplay* replay = nullptr;
std::vector<std::string> wrong;

bool sawOdd = false;  // the odd character was on the screen at some step

void Check() {
    replay->Update();
    wrong.push_back(replay->Wrong(U'é'));
    for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r)
        sawOdd = sawOdd || HeadlessUtf8(r, 0, ScreenGeometry.Cols).find("é") != std::string::npos;
}

TEST_F(Utf8Names, RowsEndInTheirLastColumnWhateverTheTerminalCounts) {
    FixtureTree t;
    for (const char* name : {"café.txt", "éé é é.txt", "naïve café résumé", "plain", "ünï.c"})
        t.File(std::string("m/") + name, "x");
    ScreenReplay r(WideEAcute);
    replay = &r;
    wrong.clear();
    sawOdd = false;
    QueueTask(Check);
    for (int i = 0; i < 5; ++i) {
        Keys({Plain(SC_DOWN)});
        QueueTask(Check);
    }
    Keys({AltKey(static_cast<uint8_t>(SC_ALT_1 + 2))});  // three columns, and back to one
    QueueTask(Check);
    Keys({AltKey(SC_ALT_1)});
    Keys({Plain(SC_HOME)});
    QueueTask(Check);
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("m")), 0);
    replay = nullptr;
    ASSERT_EQ(wrong.size(), 8u);
    EXPECT_TRUE(sawOdd);
    for (size_t step = 0; step < wrong.size(); ++step) EXPECT_EQ(wrong[step], "") << "step " << step;
}

}  // namespace
