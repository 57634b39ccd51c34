// The switch toggles: each flips its switch, refreshes the indicators and
// redraws what depends on the switch.
#pragma once

void ToggleExpandTabs();
void ToggleLoopMenu();
void ToggleLineWrap();
void ToggleIfsView();
void ToggleHexMode();
void ToggleDirHistory();
void ToggleCase();
void ToggleRegex();
void ToggleHitMarks();
void ToggleBeep();
void CycleArchiveAction();
