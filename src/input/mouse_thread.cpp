// MouseProcessThread: reads every mouse event in order and queues it for the
// main thread, except the presses on arrows, which it follows itself for as
// long as the button is held.
#include <cstdio>
#include <mutex>

#include "core/keyevent.h"
#include "input/mouse.h"
#include "input/mouse_target.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"

std::atomic<uint16_t> MouseHandle{0};

namespace {

constexpr uint16_t kEventMask = 0x17;  // moves, moves with button 1, button 1 and button 2 presses
constexpr uint32_t kFailureDelayMs = 500;

// The reason the mouse could not be opened, shown by the main thread.
char openFailure[kMessageSize];

void ShowOpenFailure() { ShowMessage(openFailure, 0, Center | AutoClear | ClearText); }

// A button-1 press: an arrow press or a page repeat is followed here, where
// the later events can be read as they come; every other click is hit-tested
// by the main thread against the screen it shows when it takes the click.
MOUEVENTINFO Press(const MOUEVENTINFO& event) {
    const ClickTarget target = ClassifyClick(event.row, event.col);
    if (target.kind == ClickTarget::PageRepeat) return RunPageRepeat(target.scan, event.row);
    if (target.kind == ClickTarget::ArrowPress) return RunArrowPress(target.scan, target.scan2, event.time);
    PostMouseEvent(event);
    return MOUEVENTINFO{};
}

bool IsFollowedPress(const MOUEVENTINFO& event) {
    if (event.fs != MOUSE_BN1_DOWN) return false;
    const ClickTarget::Kind kind = ClassifyClick(event.row, event.col).kind;
    return kind == ClickTarget::PageRepeat || kind == ClickTarget::ArrowPress;
}

void Dispatch(MOUEVENTINFO event) {
    while (event.time != 0) {
        MOUEVENTINFO next{};
        switch (event.fs) {
            case MOUSE_MOTION:
                PostMouseEvent(event);
                break;
            case MOUSE_BN2_DOWN:
                PostKey(MouseKey(SC_ESC, 0, event.time));
                break;
            case MOUSE_BN1_DOWN:
                next = Press(event);
                break;
            default:  // releases and drags matter only while a press is followed
                break;
        }
        event = next;
    }
}

}  // namespace

void MouseProcessThread() {
    uint16_t handle = 0;
    const APIRET rc = MouOpen(nullptr, &handle);
    if (rc != NO_ERROR) {
        std::snprintf(openFailure, sizeof openFailure, "Unable to open mouse, mouse will not function, ");
        OsErrorText(rc, openFailure, "MouOpen", 2);
        DosSleep(kFailureDelayMs);
        PostScreenTask(ShowOpenFailure);
        return;
    }
    MouDrawPtr(handle);
    const uint16_t mask = kEventMask;
    MouSetEventMask(&mask, handle);
    MouseHandle.store(handle);
    // The queue is never flushed: clicks made while the screen is busy wait
    // their turn instead of being lost.
    const uint16_t noWait = MOU_NOWAIT;
    for (;;) {
        MouWaitTurn();
        MOUEVENTINFO event{};
        {
            // Taken and queued under the order lock, so a key typed before the
            // click cannot overtake it nor one typed after fall behind it. A
            // press that is followed runs outside the lock, keys go on meanwhile.
            std::lock_guard order(InputOrderLock());
            MouReadEventQue(&event, &noWait, handle);
            if (event.time == 0) continue;
            if (!IsFollowedPress(event)) {
                Dispatch(event);
                continue;
            }
        }
        Dispatch(event);
    }
}
