// The directory screen's use of the history: Esc goes back, Alt+I switches
// the recording on and off.
#pragma once

// Esc: makes the newest older directory of the history current, skipping
// those that can no longer be entered. 0 when one is current (HistoryJump is
// set and the cursor position saved with it restored), 1 otherwise.
int HistoryBack();
// Connects the Alt+I toggle to the history: switching it off empties the
// history, switching it on records the directory on show.
void LinkHistoryToggle();
