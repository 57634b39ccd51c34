// Esc on the directory screen: back through the history.
#pragma once

// Esc: makes the newest older directory of the history current, skipping
// those that can no longer be entered. 0 when one is current (HistoryJump is
// set and the cursor position saved with it restored), 1 otherwise.
int HistoryBack();
