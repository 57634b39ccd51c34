// The switch toggles of both screens.
#include "screen/toggles.h"

#include "core/runstate.h"
#include "core/settings.h"
#include "screen/header.h"
#include "screen/message.h"
#include "screen/redraw.h"

ToggleHooks ToggleLinks;

namespace {

void ShowIndicators() {
    UpdateIndicators();
    DrawHeaderRow(0);
}

void RedrawText() {
    if (IsSet(FileScreen) && Redraw.textView) Redraw.textView();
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
    if (IsSet(LineWrap) && ToggleLinks.resetLeftColumn) ToggleLinks.resetLeftColumn();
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
        if (Redraw.viewerFrame) Redraw.viewerFrame();
        RedrawText();
    }
    if (IsSet(HexMode)) SetBit(HexResync);
}

void ToggleDirHistory() {
    if (IsSet(DirHistory)) {
        ClearBit(DirHistory);
        if (ToggleLinks.historyClear) ToggleLinks.historyClear();
    } else {
        SetBit(DirHistory);
        if (ToggleLinks.historyRecord && ToggleLinks.historyRecord() != 0) {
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

void ToggleBeep() {
    FlipBit(BeepOn);
    ShowIndicators();
}

void CycleArchiveAction() {
    char& a = Settings.ArchiveAction;
    a = a == 'D' ? 'K' : a == 'K' ? 'P' : 'D';
    ShowIndicators();
}
