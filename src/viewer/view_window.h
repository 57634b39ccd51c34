// The file screen's read window, allocated once at start-up.
#pragma once

#include <cstdint>

constexpr uint32_t kViewWindowSize = 63490;
extern char* ViewWindow;

// 0, or 1 with the allocation's message in MessageText.
int AllocViewWindow();
