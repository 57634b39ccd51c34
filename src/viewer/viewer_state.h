// What the pieces of the file screen tell each other about how it ends.
#pragma once

#include "platform/os2types.h"

struct ViewerStateRecord {
    bool readFailed = false;    // a seek or read failed while the view moved
    bool newSpecTaken = false;  // the screen ended because P took a new filespec
};
extern ViewerStateRecord ViewerState;

// The text view as the message box and the toggles redraw it: a read failure
// is noted for the key loop instead of unwinding through their code.
void RedrawTextView();
// A click in the text area: the text cursor goes there.
bool FileTextClick(const MOUEVENTINFO& event, KBDKEYINFO* key);
