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
void ToggleBeep();
void CycleArchiveAction();

// What the toggles reach in the screens above: the file screen's horizontal
// scroll and the directory history, set when those screens exist.
struct ToggleHooks {
    void (*resetLeftColumn)() = nullptr;
    void (*historyClear)() = nullptr;     // HistoryPop until the history is empty
    int (*historyRecord)() = nullptr;     // HistoryPush of the current directory; 0 done
};
extern ToggleHooks ToggleLinks;
