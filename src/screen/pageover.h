// A page shown over the screen on show (a help page, the option summary):
// while it is up, a resize or a message box going down draws it again in
// full, with the box or question that is up over it; clicks and keys go
// where they went before.
#pragma once

#include "core/screenup.h"

struct PageOver {
    explicit PageOver(void (*draw)());
    ~PageOver();
    PageOver(const PageOver&) = delete;
    PageOver& operator=(const PageOver&) = delete;
    ScreenRecord record;
    void (*previousDraw)();
};
