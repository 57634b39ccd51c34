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
