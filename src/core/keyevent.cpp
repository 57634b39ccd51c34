// The ordered input queue behind KeyEvent and the hand-off of the screens.
#include "core/keyevent.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "core/geometry.h"
#include "core/runstate.h"
#include "core/screenup.h"
#include "platform/console.h"
#include "platform/signals.h"

KBDKEYINFO KeyEvent;
// The semaphores and the queue live as long as the process: the input
// threads and the time-out threads are detached and may post until the very
// end, after static destructors have run.
EventSem& InputReady = *new EventSem;
MutexSem& ScreenBusy = *new MutexSem;
EventSem& ShellDone = *new EventSem;

namespace {

struct InputItem {
    enum Kind { Key, Repeat, Mouse, Task } kind = Key;
    KBDKEYINFO key{};
    MOUEVENTINFO mouse{};
    void (*task)() = nullptr;
    uint32_t pause = 0;  // for Alt+O: the keyboard pause it started
    uint64_t seq = 0;    // its place among every item ever queued
};

std::atomic<void (*)()> inputStart{nullptr};
// Both on the main thread only.
void (*idleStart)() = nullptr;
uint64_t takenAtIdleSet = 0;

void StartInputOnce() {
    if (void (*start)() = inputStart.exchange(nullptr)) start();
}

std::mutex& queueLock = *new std::mutex;
std::deque<InputItem>& queue = *new std::deque<InputItem>;
uint64_t queuedCount = 0;  // items queued so far, under queueLock
uint64_t takenCount = 0;   // keys and mouse events the main thread has taken, under queueLock

// The keyboard's pauses after Alt+O are numbered, so that the main thread
// releases only the pause that belongs to the key it took: after a shell has
// ended and the keyboard has already read the next Alt+O, a late release for
// the first would otherwise let the keyboard read while the second shell runs.
std::mutex& pauseLock = *new std::mutex;
uint32_t pauseCount = 0;    // pauses started so far
uint32_t pausedFor = 0;     // the pause the keyboard waits in, 0 when reading
uint32_t takenPause = 0;    // main thread: pause of the last Alt+O taken
// Main thread: a repeat key was handed out and the screen has not yet come
// back for input; the count of repeats finished is read by the mouse thread.
bool repeatOut = false;
std::atomic<uint32_t> repeatsDrawn{0};

void ReleaseTakenPause() {
    if (takenPause == 0) return;
    std::lock_guard lock(pauseLock);
    if (pausedFor == takenPause) DosPostEventSem(ShellDone);
    takenPause = 0;
}

// The terminal has changed size: the geometry and the cell buffer follow
// before any screen sees the key.
void FollowResize() {
    VIOMODEINFO mode;
    VioGetMode(&mode);
    SetGeometry(mode.col, mode.row);
    AttachLvb();
}

// Ctrl+Z stops KALVO as it stops other full-screen programs, where a shell
// with job control can continue it; elsewhere it is a key like any other.
bool IsSuspendKey(const KBDKEYINFO& key) {
    return key.chChar == 0x1A && (key.fsState & KBD_CTRL) && !(key.fsState & KBD_ALT) &&
           key.source != KEY_PASTED && !ConsoleIsHeadless() && HasJobControl();
}

bool IsResize(const InputItem& item) { return item.kind == InputItem::Key && item.key.chScan == kScanResize; }

bool IsKeyItem(const InputItem& item) {
    return (item.kind == InputItem::Key || item.kind == InputItem::Repeat) && !IsResize(item);
}

bool IsRepaintKey(const KBDKEYINFO& key) {
    return key.chChar == 0x0C && (key.fsState & KBD_CTRL) && !(key.fsState & KBD_ALT);
}

void Push(const InputItem& item) {
    {
        std::lock_guard lock(queueLock);
        if (IsResize(item)) {
            // The new size is drawn before the keys queued ahead of it, so
            // that no key of a long type-ahead draws at the old width; one
            // resize waiting stands for any number. It never overtakes
            // screen work or a click, which belong to the size they came at.
            for (auto it = queue.begin(); it != queue.end();) it = IsResize(*it) ? queue.erase(it) : it + 1;
            auto at = queue.end();
            while (at != queue.begin() && IsKeyItem(*(at - 1))) --at;
            at = queue.insert(at, item);
            at->seq = ++queuedCount;
        } else {
            queue.push_back(item);
            queue.back().seq = ++queuedCount;
        }
    }
    DosPostEventSem(InputReady);
}

// A paste where no text is asked for: it and the rest of it that waits go,
// and the screen says so.
void RefusePaste() {
    DropPaste();
    PasteIgnored();
}

bool Pop(InputItem* item) {
    std::lock_guard lock(queueLock);
    if (queue.empty()) {
        DosResetEventSem(InputReady);
        return false;
    }
    *item = queue.front();
    queue.pop_front();
    if (item->kind != InputItem::Task) ++takenCount;
    if (queue.empty()) DosResetEventSem(InputReady);
    return true;
}

uint64_t TakenCount() {
    std::lock_guard lock(queueLock);
    return takenCount;
}

// With ScreenBusy released: true when the idle start is due, after waiting
// up to kIdleStartMs for input that would come first.
bool IdleStartDue() {
    if (!idleStart) return false;
    if (TakenCount() != takenAtIdleSet) return true;
    return DosWaitEventSem(InputReady, kIdleStartMs) == ERROR_TIMEOUT;
}

void RunIdleStart() {
    void (*start)() = idleStart;
    idleStart = nullptr;
    DosRequestMutexSem(ScreenBusy, SEM_INDEFINITE_WAIT);
    start();
    DosReleaseMutexSem(ScreenBusy);
}

}  // namespace

bool IsTextKey(const KBDKEYINFO& key) {
    if (key.fbStatus & KBD_EXTENDED) return false;
    if (key.uchar != 0) return key.uchar >= 0xA0;
    const uint8_t c = key.chChar;
    return c >= 0x20 && (c < 0x7F || c > 0x9F);
}

void DropPaste() {
    std::lock_guard lock(queueLock);
    while (!queue.empty() && queue.front().kind == InputItem::Key && queue.front().key.source == KEY_PASTED) {
        queue.pop_front();
    }
    if (queue.empty()) DosResetEventSem(InputReady);
}

void PostKey(const KBDKEYINFO& key) {
    InputItem item;
    item.kind = InputItem::Key;
    item.key = key;
    Push(item);
}

uint64_t InputSequence() {
    std::lock_guard lock(queueLock);
    return queuedCount;
}

bool TakeEscape(uint64_t mark) {
    StartInputOnce();
    constexpr uint8_t kEscScan = 0x01;
    constexpr uint8_t kCtrlC = 0x03;
    constexpr uint16_t kCtrlAlt = KBD_CTRL | KBD_ALT;
    std::lock_guard lock(queueLock);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->seq <= mark) continue;
        // A paste is text: its bytes stop nothing.
        if (it->kind == InputItem::Key && it->key.source == KEY_PASTED) continue;
        const bool esc = it->kind == InputItem::Key && it->key.chScan == kEscScan && !(it->key.fsState & kCtrlAlt);
        const bool ctrlC = it->kind == InputItem::Key && it->key.chChar == kCtrlC &&
                           (it->key.fsState & kCtrlAlt) == KBD_CTRL;
        const bool rightClick = it->kind == InputItem::Mouse && it->mouse.fs == MOUSE_BN2_DOWN;
        if (!esc && !ctrlC && !rightClick) continue;
        queue.erase(it);
        if (queue.empty()) DosResetEventSem(InputReady);
        return true;
    }
    return false;
}

bool IsShellKey(const KBDKEYINFO& key) { return key.chScan == 0x18 && (key.fsState & KBD_ALT); }

void QueueShellKey(const KBDKEYINFO& key) {
    InputItem item;
    item.kind = InputItem::Key;
    item.key = key;
    {
        // Reset before the key is queued: a ShellDone posted from then on,
        // however early, ends the pause.
        std::lock_guard lock(pauseLock);
        if (++pauseCount == 0) ++pauseCount;
        item.pause = pausedFor = pauseCount;
        DosResetEventSem(ShellDone);
    }
    Push(item);
}

void PauseForShell() {
    DosWaitEventSem(ShellDone, SEM_INDEFINITE_WAIT);
    std::lock_guard lock(pauseLock);
    pausedFor = 0;
}

void PostKeyAndPause(const KBDKEYINFO& key) {
    QueueShellKey(key);
    PauseForShell();
}

std::mutex& InputOrderLock() {
    static std::mutex* lock = new std::mutex();  // never destroyed under a waiting reader
    return *lock;
}

uint32_t RepeatsDrawn() { return repeatsDrawn.load(); }

void PostRepeatKey(const KBDKEYINFO& key) {
    {
        std::lock_guard lock(queueLock);
        for (const InputItem& it : queue) {
            if (it.kind == InputItem::Repeat && it.key.chScan == key.chScan) return;
        }
        InputItem item;
        item.kind = InputItem::Repeat;
        item.key = key;
        item.seq = ++queuedCount;
        queue.push_back(item);
    }
    DosPostEventSem(InputReady);
}

void PostMouseEvent(const MOUEVENTINFO& event) {
    {
        std::lock_guard lock(queueLock);
        // Only the latest position of a run of plain moves matters.
        if (event.fs == MOUSE_MOTION && !queue.empty() && queue.back().kind == InputItem::Mouse &&
            queue.back().mouse.fs == MOUSE_MOTION) {
            queue.back().mouse = event;
            return;
        }
        InputItem item;
        item.kind = InputItem::Mouse;
        item.mouse = event;
        item.seq = ++queuedCount;
        queue.push_back(item);
    }
    DosPostEventSem(InputReady);
}

void PostScreenTask(void (*task)()) {
    InputItem item;
    item.kind = InputItem::Task;
    item.task = task;
    Push(item);
}

void WaitForInput() {
    // The screen comes back for input once it has drawn what the last key
    // did: a repeat key handed out before is finished now.
    if (repeatOut) {
        repeatOut = false;
        repeatsDrawn.fetch_add(1);
    }
    ReleaseTakenPause();
    DosReleaseMutexSem(ScreenBusy);
    for (;;) {
        ConsoleFlush();
        StartInputOnce();
        if (IdleStartDue()) {
            // Flushed again at the top: the start may have left a message.
            RunIdleStart();
            continue;
        }
        DosWaitEventSem(InputReady, SEM_INDEFINITE_WAIT);
        InputItem item;
        if (!Pop(&item)) continue;
        DosRequestMutexSem(ScreenBusy, SEM_INDEFINITE_WAIT);
        KBDKEYINFO key{};
        bool isKey = false;
        switch (item.kind) {
            case InputItem::Key:
            case InputItem::Repeat:
                key = item.key;
                if (item.kind == InputItem::Repeat) repeatOut = true;
                isKey = true;
                if (item.pause) takenPause = item.pause;
                break;
            case InputItem::Mouse:
                isKey = HandleMouseEvent(item.mouse, &key);
                break;
            case InputItem::Task:
                item.task();
                break;
        }
        if (isKey && key.source == KEY_PASTED && !IsSet(PromptActive) &&
            !(IsSet(LocateMode) && !IsSet(FileScreen))) {
            RefusePaste();
            isKey = false;
        }
        if (isKey && IsSuspendKey(key)) {
            StopForShell();
            isKey = false;
        }
        if (isKey && IsRepaintKey(key)) {
            // Ctrl+L on every screen, page and question: the picture is
            // KALVO's own and stays as it is; only the terminal is made to
            // show it again.
            ConsoleRepaint();
            isKey = false;
        }
        if (isKey && key.chScan == kScanResize) {
            // Whatever is up follows the terminal's new size in its state;
            // the resize is no key for the screen and answers nothing.
            FollowResize();
            if (ScreenUp && ScreenUp->redrawPage) ScreenUp->redrawPage();
            ShowScreen();
            isKey = false;
        }
        if (isKey) {
            if (ScreenUp && ScreenUp->keyTaken) ScreenUp->keyTaken(key);
            KeyEvent = key;
            return;
        }
        DosReleaseMutexSem(ScreenBusy);
    }
}

void RunPendingScreenTasks() {
    for (;;) {
        void (*task)() = nullptr;
        {
            std::lock_guard lock(queueLock);
            if (queue.empty() || queue.front().kind != InputItem::Task) return;
            task = queue.front().task;
            queue.pop_front();
            if (queue.empty()) DosResetEventSem(InputReady);
        }
        task();
    }
}

void SetInputStart(void (*start)()) { inputStart.store(start); }

void SetIdleStart(void (*start)()) {
    idleStart = start;
    takenAtIdleSet = TakenCount();
}

void ResetInput() {
    inputStart.store(nullptr);
    idleStart = nullptr;
    {
        std::lock_guard lock(queueLock);
        queue.clear();
    }
    DosResetEventSem(InputReady);
    takenPause = 0;
    repeatOut = false;
    DosPostEventSem(ShellDone);
    bool mine = false;
    while (DosQueryMutexSem(ScreenBusy, &mine) && mine) DosReleaseMutexSem(ScreenBusy);
    DosRequestMutexSem(ScreenBusy, SEM_INDEFINITE_WAIT);
    KeyEvent = KBDKEYINFO{};
}

size_t PendingInput() {
    std::lock_guard lock(queueLock);
    return queue.size();
}
