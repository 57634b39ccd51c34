// A terminal that counts one character otherwise than KALVO does: what the
// file screen sends still leaves every other cell in its column, the scroll
// bar in the last one included, through wrapping, scrolling right and the
// hex view.
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/screens.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/term_model.h"
#include "support/world.h"
#include "viewer_fixture.h"

namespace {

int WideEAcute(char32_t u) { return u == U'é' ? 2 : -1; }

ScreenReplay* replay = nullptr;
std::vector<std::string> wrong;    // per step: the cells shown wrong
std::vector<std::string> rightCol; // per step: the text rows' last column as KALVO has it

bool sawOdd = false;  // the odd character was on the screen at some step

void Check() {
    replay->Update();
    wrong.push_back(replay->Wrong(U'é'));
    for (uint16_t r = 0; r < ScreenGeometry.Rows; ++r)
        sawOdd = sawOdd || HeadlessUtf8(r, 0, ScreenGeometry.Cols).find("é") != std::string::npos;
    std::string col;
    for (uint16_t r = 2; r < ScreenGeometry.FooterRow; ++r) col += HeadlessUtf8(r, ScreenGeometry.LastCol, 1);
    rightCol.push_back(col);
}

class OddWidths : public ViewerTest {};

TEST_F(OddWidths, EveryCellButTheOddOneStaysInItsColumn) {
    std::string content;
    for (int i = 0; i < 60; ++i) {
        content += "line " + std::to_string(i) + " ";
        for (int k = 0; k < i % 25; ++k) content += "café ";
        content += "end\n";
    }
    Name("e.txt", content);
    ScreenReplay r(WideEAcute);
    replay = &r;
    wrong.clear();
    sawOdd = false;
    rightCol.clear();
    PostScreenTask(Check);  // the first page
    PostKey(Key(SC_DOWN));
    PostKey(Key(SC_DOWN));
    PostScreenTask(Check);
    PostKey(Key(SC_RIGHT));
    PostKey(Key(SC_RIGHT));
    PostScreenTask(Check);
    PostKey(AltKey(SC_W));  // wrapped
    PostScreenTask(Check);
    PostKey(Key(SC_PGDN));
    PostScreenTask(Check);
    PostKey(AltKey(SC_H));  // the hex view
    PostScreenTask(Check);
    PostKey(AltKey(SC_H));
    PostScreenTask(Check);
    PostKey(Key(SC_ESC));
    ASSERT_EQ(ViewFile(), 0);
    replay = nullptr;
    ASSERT_EQ(wrong.size(), 7u);
    EXPECT_TRUE(sawOdd);
    for (size_t step = 0; step < wrong.size(); ++step) {
        EXPECT_EQ(wrong[step], "") << "step " << step;
        // The scroll bar: track or thumb on every text row but the arrows'.
        EXPECT_EQ(rightCol[step].find(' '), std::string::npos) << "step " << step << ": " << rightCol[step];
    }
}

}  // namespace
