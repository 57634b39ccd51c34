// Puts every shared record of the program back to its start state over a
// headless console, so that each test begins from the same world.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os2types.h"

// Headless console of cols x rows, geometry and Lvb attached, RunState with
// the start-up defaults (BeepOn, DirHistory, ExpandTabs), Settings at their
// defaults, the seven built-in archive tools, the input queue empty,
// ScreenBusy owned by the caller, the drive table with C: only (current
// directory C:\), and no directory list, match list, history or CurrentPath.
void ResetWorld(uint16_t cols = 80, uint16_t rows = 25);

// A shown screen row as text (codes as bytes).
std::string ScreenRow(uint16_t row);

// Key records as the keyboard delivers them.
KBDKEYINFO CharKey(char c);               // a typed character with its scan code
KBDKEYINFO ScanKey(uint8_t scan, uint16_t state = 0, bool extended = true);
KBDKEYINFO AltKey(uint8_t scan);
