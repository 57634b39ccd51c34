// The switch toggles of both screens.
#include "screen/toggles.h"

#include "core/runstate.h"
#include "core/screenup.h"
#include "core/settings.h"
#include "dirmodel/history.h"
#include "screen/header.h"
#include "screen/message.h"

namespace {

// The letters must be in the text before the row is written, or the old ones would be drawn.
void ShowIndicators() {
    UpdateIndicators();
    DrawHeaderRow(0);
}

void RedrawText() {
    // Other screens are left alone, and a screen may leave the hook empty.
    if (IsSet(FileScreen) && ScreenUp && ScreenUp->redrawArea) ScreenUp->redrawArea();
}

}  // namespace

void ToggleExpandTabs() {
    FlipBit(ExpandTabs);
    ShowIndicators();
    RedrawText();
}

void ToggleLoopMenu() {
    FlipBit(LoopMenu);
    ShowIndicators();
}

void ToggleLineWrap() {
    FlipBit(LineWrap);
    // Runs only when wrapping has just gone on, and before RedrawText, so that its effect is part
    // of the same redraw.
    if (IsSet(LineWrap) && ScreenUp && ScreenUp->textFromLeft) ScreenUp->textFromLeft();
    ShowIndicators();
    RedrawText();
}

void ToggleIfsView() {
    FlipBit(IfsView);
    ShowIndicators();
}

void ToggleHexMode() {
    SetBit(HexAlign);
    FlipBit(HexMode);
    ShowIndicators();
    if (IsSet(FileScreen)) {
        if (ScreenUp && ScreenUp->redrawFrame) ScreenUp->redrawFrame();
        RedrawText();
    }
    // Set after the redraws above, so they run before this request is raised.
    if (IsSet(HexMode)) SetBit(HexResync);
}

void ToggleDirHistory() {
    if (IsSet(DirHistory)) {
        ClearBit(DirHistory);
        HistoryClear();
    } else {
        SetBit(DirHistory);
        // The switch is already on during this call; a nonzero result shows MessageText and takes
        // the switch back. The indicators are drawn last and so show the final state.
        if (HistoryRecordShown() != 0) {
            ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
            ClearBit(DirHistory);
        }
    }
    ShowIndicators();
}

void ToggleCase() {
    FlipBit(IsSet(FileScreen) ? CaseSearch : LocateCase);
    ShowIndicators();
}

void ToggleRegex() {
    FlipBit(RegexSearch);
    ShowIndicators();
}

void ToggleHitMarks() {
    FlipBit(MarkAllHits);
    ShowIndicators();
}

void ToggleBeep() {
    FlipBit(BeepOn);
    ShowIndicators();
}

void CycleArchiveAction() {
    char& a = Settings.ArchiveAction;
    // The cycle is D, K, P and back to D; any other value also becomes D.
    a = a == 'D' ? 'K' : a == 'K' ? 'P' : 'D';
    ShowIndicators();
}
