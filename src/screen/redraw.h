// What the screens register so that code below them (the message box, the
// toggles, the input layer) can redraw the screen that is up.
#pragma once

struct RedrawHooks {
    void (*dirPage)() = nullptr;     // the directory page with its light bar
    void (*dirFrame)() = nullptr;    // the directory screen's frame rows
    void (*textView)() = nullptr;    // the file screen's text or hex area
    void (*viewerFrame)() = nullptr; // the file screen's frame rows
};

extern RedrawHooks Redraw;
