// The record of a page shown over the screen on show.
#include "screen/pageover.h"

#include "screen/message.h"

namespace {

// The page on top; the pages under it wait in their PageOver records.
void (*topDraw)() = nullptr;

void DrawTop() {
    if (topDraw) topDraw();
    RedrawBoxAndPrompt();
}

}  // namespace

PageOver::PageOver(void (*draw)()) : previousDraw(topDraw) {
    if (ScreenUp) record = *ScreenUp;
    record.below = nullptr;
    record.redrawPage = DrawTop;
    topDraw = draw;
    PutScreenUp(&record);
}

PageOver::~PageOver() {
    TakeScreenDown(&record);
    topDraw = previousDraw;
}
