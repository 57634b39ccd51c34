// What a screen says when a paste comes where no text is asked for: the
// paste is dropped whole (its letters would be commands), and a timed box
// tells the user why nothing happened.
#include "core/keyevent.h"
#include "screen/message.h"

void PasteIgnored() {
    char text[] = "Paste ignored";
    ShowMessage(text, 0, Center | AutoClear);
}
