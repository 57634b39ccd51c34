// The process-wide redraw hooks, and the drawing of everything that is up.
#include "screen/redraw.h"

#include "app/runstate.h"
#include "platform/console.h"
#include "screen/geometry.h"
#include "screen/message.h"

RedrawHooks Redraw;

void RedrawInFull() {
    if (Redraw.page) Redraw.page();
    if (IsSet(PromptActive)) {
        RedrawPrompt();
    } else {
        RedrawMessageBox();
    }
    ShowScreen();
}
