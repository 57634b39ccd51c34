// Progress and Esc for long key work. The polls come every big read or
// every few dozen rows, so each may look at the clock and the input queue.
#include "viewer/keywork.h"

#include <chrono>
#include <cstdio>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "platform/console.h"
#include "screen/message.h"

namespace {

using Clock = std::chrono::steady_clock;

// Work that ends within this shows nothing.
constexpr std::chrono::milliseconds kMoment{150};
std::chrono::milliseconds moment = kMoment;
void (*probe)() = nullptr;

struct KeyWorkState {
    bool armed = false;
    bool polled = false;  // the first poll of this key has come
    bool shown = false;   // the progress box is up
    uint32_t box = 0;     // MessagesShown() once it was put up
    uint64_t mark = 0;
    unsigned percent = ~0u;
    const KeyWorkName* name = nullptr;  // of the progress shown
    Clock::time_point first{};
};

// Only the main thread runs key work; another thread's scan never polls.
thread_local KeyWorkState work;

}  // namespace

const KeyWorkName RowLayoutWork{"Laying out the long line in rows", "Layout of the long line"};
const KeyWorkName LineScanWork{"Scanning the long line", "Scan of the long line"};

void ArmKeyWork() {
    work = KeyWorkState{};
    work.armed = true;
    work.mark = InputSequence();
}

bool KeyWorkArmed() { return work.armed; }

void DisarmKeyWork() {
    // A message the key showed after its work (a search's "found") stays
    // where the progress box was.
    const bool shown = work.shown && work.box == MessagesShown();
    work = KeyWorkState{};
    if (shown) ClearMessage(0);
}

void KeyWorkPoll(const KeyWorkName& what, uint64_t done, uint64_t total) {
    if (!work.armed || IsSet(PromptActive)) return;
    const Clock::time_point now = Clock::now();
    if (!work.polled) {
        work.polled = true;
        work.first = now;
    }
    if (TakeEscape(work.mark)) {
        work.armed = false;
        if (work.shown) {
            work.shown = false;
            ClearMessage(1);
        }
        throw KeyWorkStopped{&what};
    }
    if (now - work.first >= moment) {
        __extension__ using Wide = unsigned __int128;
        const uint64_t part = done > total ? total : done;
        const auto percent = total == 0 ? 0u : static_cast<unsigned>(static_cast<Wide>(part) * 100 / total);
        if (!work.shown || percent != work.percent || work.name != &what) {
            work.percent = percent;
            work.name = &what;
            work.shown = true;
            char text[kMessageSize];
            // Work of no known length (a wait) has no share to show.
            if (total == 0) {
                std::snprintf(text, sizeof text, "%s... Esc stops", what.doing);
            } else {
                std::snprintf(text, sizeof text, "%s... %u%%, Esc stops", what.doing, percent);
            }
            ShowMessage(text, 0, Center);
            work.box = MessagesShown();
            ConsoleFlush();
        }
    }
    LongWorkProbe();
}

void TellKeyWorkStopped(const KeyWorkStopped& stopped) {
    char text[kMessageSize];
    std::snprintf(text, sizeof text, "%s stopped", stopped.what->stopped);
    ShowMessage(text, 0, Center | AutoClear | ClearText);
}

void LongWorkProbe() {
    if (probe) probe();
}

void SetLongWorkProbe(void (*p)()) { probe = p; }

void SetKeyWorkMomentMs(int ms) { moment = std::chrono::milliseconds(ms); }

void ResetKeyWork() {
    work = KeyWorkState{};
    moment = kMoment;
    probe = nullptr;
}
