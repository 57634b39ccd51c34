// KeyboardProcessThread: reads each key, waiting, and queues it; after Alt+O
// it reads nothing until the command shell has ended, so that the shell
// running in the same terminal gets the keys.
#include <mutex>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "input/keyboard.h"
#include "platform/console.h"

namespace {

// A windowed session drops type-ahead; a resize among it is still passed on,
// as the screen must follow the terminal's new size.
void DropTypeAhead() {
    for (;;) {
        KBDKEYINFO key{};
        KbdCharIn(&key, IO_NOWAIT);
        if (key.fbStatus == 0) return;
        if (key.chScan == kScanResize) PostKey(key);
    }
}

}  // namespace

void KeyboardProcessThread() {
    for (;;) {
        if (IsSet(Windowed)) DropTypeAhead();
        // Only this thread takes keys, so the key waiting first is still first
        // once the lock is held.
        KbdWaitTurn();
        KBDKEYINFO key{};
        bool shell = false;
        {
            std::lock_guard order(InputOrderLock());
            KbdCharIn(&key, IO_NOWAIT);
            if (key.fbStatus == 0) continue;
            shell = IsShellKey(key);
            if (shell) {
                QueueShellKey(key);
            } else {
                PostKey(key);
            }
        }
        if (shell) PauseForShell();
    }
}
