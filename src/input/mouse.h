// The mouse: the thread that reads it, the main-thread handling of what it
// queues (pointer moves and clicks turned into keys), and the records the
// screens keep so that clicks on their own areas reach them.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/os2types.h"

// Reads the mouse until the process ends; ends at once, with its message
// shown by the next waiting screen, when no mouse can be opened.
void MouseProcessThread();

// The mouse handle, 0 until the thread has opened the mouse and set it up.
extern std::atomic<uint16_t> MouseHandle;

// Row of the file screen's scroll-bar thumb, kept up to date by the viewer;
// the mouse thread reads it to aim and stop a page repeat on the track.
extern std::atomic<uint16_t> ThumbRow;


// Clicks in the list or text area (rows 2 to FooterRow - 1) belong to the
// screen that owns the records there; it sets its hook while it runs. Each
// runs on the main thread and returns true with *key filled when the click
// stands for a key. An unset hook ignores the click.
struct AreaClickHooks {
    bool (*dirEntry)(const MOUEVENTINFO& event, KBDKEYINFO* key) = nullptr;  // directory entries
    bool (*fileText)(const MOUEVENTINFO& event, KBDKEYINFO* key) = nullptr;  // file text, left of the scroll bar
};
extern AreaClickHooks AreaClicks;
