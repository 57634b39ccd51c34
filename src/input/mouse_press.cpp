// Holding button 1 on an arrow: a quick click gives one line key, a double
// click the first-or-last key, and a press held still repeats the key until
// the button is released or the mouse moves. Runs on the mouse thread, which
// reads the following events itself.
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "input/mouse.h"
#include "input/mouse_target.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/sync.h"

namespace {

constexpr uint32_t kHoldMs = 250;       // a press longer than this is held
constexpr uint32_t kPageFirstMs = 100;  // a page repeat waits this much longer before its first key

MOUEVENTINFO ReadNoWait() {
    MOUEVENTINFO event{};
    const uint16_t wait = MOU_NOWAIT;
    if (MouReadEventQue(&event, &wait, MouseHandle.load()) != NO_ERROR) event = MOUEVENTINFO{};
    return event;
}

// The event that ended a press is handed back when it is more than the end
// of the press (a right click, a plain move); releases and drags are not.
MOUEVENTINFO Leftover(const MOUEVENTINFO& event) {
    if (event.fs == MOUSE_MOTION || event.fs == MOUSE_BN2_DOWN || event.fs == MOUSE_BN1_DOWN) return event;
    return MOUEVENTINFO{};
}

// On the file screen a page repeat stops once the thumb has come to the
// pressed row, unless that row is one where it always goes on.
bool ThumbReached(uint8_t scan, uint16_t row) {
    if (row == 2 || row == GeometrySnapshot().Rows - 5) return false;
    const uint16_t thumb = ThumbRow.load();
    return scan == SC_PGUP ? thumb <= row : thumb >= row;
}

MOUEVENTINFO Repeat(uint8_t scan, bool page, uint16_t row) {
    if (page) DosSleep(kPageFirstMs);
    for (;;) {
        DosSleep(Settings.MouseRepeatMs);
        // A repeat never runs ahead of the screen: while the last one still
        // waits to be taken, no second copy is queued.
        PostRepeatKey(MouseKey(scan, 0, NowMs()));
        const MOUEVENTINFO event = ReadNoWait();
        if (event.time != 0) return Leftover(event);
        if (page && IsSet(FileScreen) && ThumbReached(scan, row)) return MOUEVENTINFO{};
    }
}

}  // namespace

MOUEVENTINFO RunArrowPress(uint8_t lineScan, uint8_t endScan, uint32_t time) {
    DosSleep(kHoldMs);
    MOUEVENTINFO event = ReadNoWait();
    if (event.time == 0) return Repeat(lineScan, false, 0);
    if (IsSet(Windowed)) {
        while (event.time != 0 && event.fs == MOUSE_MOTION) event = ReadNoWait();
    } else {
        event = ReadNoWait();
    }
    if (event.time != 0 && event.fs == MOUSE_BN1_DOWN) {
        PostKey(MouseKey(endScan, 0, time));
        return MOUEVENTINFO{};
    }
    PostKey(MouseKey(lineScan, 0, time));
    return Leftover(event);
}

MOUEVENTINFO RunPageRepeat(uint8_t scan, uint16_t row) { return Repeat(scan, true, row); }
