// The two beeps: a low one for keys that mean nothing where they are, a high
// one for a movement or an answer that cannot go further.
#include "core/runstate.h"
#include "platform/sync.h"
#include "screen/message.h"

void Beep() {
    if (!IsSet(BeepOn)) return;
    DosBeep(100, 2);
    DosBeep(200, 2);
}

void BoundaryBeep() {
    if (!IsSet(BeepOn)) return;
    DosBeep(14000, 7);
    DosBeep(10000, 7);
}
