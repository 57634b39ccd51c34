// The process-wide ScreenUp.
#include "core/screenup.h"

// Keeps the running screens as a stack linked through their below pointers, with ScreenUp as its
// top.
ScreenRecord* ScreenUp = nullptr;

void PutScreenUp(ScreenRecord* screen) {
    if (ScreenUp == screen) return;
    screen->below = ScreenUp;
    ScreenUp = screen;
}

void TakeScreenDown(ScreenRecord* screen) {
    if (ScreenUp != screen) return;
    ScreenUp = screen->below;
    screen->below = nullptr;
}
