// What the screens register so that code below them (the message box, the
// toggles, the input layer) can redraw the screen that is up.
#pragma once

struct RedrawHooks {
    void (*dirPage)() = nullptr;     // the directory page with its light bar
    void (*dirFrame)() = nullptr;    // the directory screen's frame rows
    void (*textView)() = nullptr;    // the file screen's text or hex area
    void (*viewerFrame)() = nullptr; // the file screen's frame rows
    // The page that is up, in full at the current size: the screen, or a
    // help page or the option summary while one stands over it.
    void (*page)() = nullptr;
};

extern RedrawHooks Redraw;

// Makes a page the one that is up for as long as it lives, then puts back
// the one before.
struct PageUp {
    explicit PageUp(void (*draw)()) : previous(Redraw.page) { Redraw.page = draw; }
    ~PageUp() { Redraw.page = previous; }
    PageUp(const PageUp&) = delete;
    PageUp& operator=(const PageUp&) = delete;
    void (*previous)();
};

// Everything on screen again at the current size (after the terminal was
// resized): the page that is up, then the message box or the question with
// its answer over it. Nothing is answered or dismissed by it.
void RedrawInFull();
