// The file screen's waits for the reader. Only the main thread opens and
// reads the file shown, so the state is one record.
#include "viewer/filewait.h"

#include <cstdio>

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "platform/console.h"
#include "screen/message.h"
#include "viewer/keywork.h"

namespace {

constexpr unsigned kMoment = 150;

struct FileWaitState {
    uint64_t mark = 0;
    bool shown = false;
    bool stopped = false;
    unsigned moment = kMoment;
};
FileWaitState state;

const KeyWorkName WaitWork{"Waiting for the file", "Wait for the file"};

bool OpenStep(void*, uint32_t waitedMs) {
    if (TakeEscape(state.mark)) {
        state.stopped = true;
        return false;
    }
    if (!state.shown && waitedMs >= state.moment) {
        state.shown = true;
        char text[kMessageSize];
        std::snprintf(text, sizeof text, "Reading %s, please wait... Esc stops", CurrentPath.shortPath);
        ShowMessage(text, 0, Center);
        ConsoleFlush();
    }
    LongWorkProbe();
    return true;
}

bool BlockStep(void* context, uint32_t waitedMs) {
    if (KeyWorkArmed()) {
        KeyWorkPoll(WaitWork, 0, 0);
        return true;
    }
    return OpenStep(context, waitedMs);
}

const ReadWait openWait{OpenStep, nullptr};
const ReadWait blockWait{BlockStep, nullptr};

}  // namespace

void BeginOpenWait() {
    const unsigned moment = state.moment;
    state = FileWaitState{};
    state.moment = moment;
    state.mark = InputSequence();
}

const ReadWait* OpenWait() { return &openWait; }

// The box is only marked down: the open and the first read are followed by
// a whole page, and a block read by the drawing of the move that needed it;
// drawing the page now, in the middle of either, would draw half a view.
void EndOpenWait() {
    if (state.shown) ClearMessage(1);
    state.shown = false;
}

bool OpenWaitStopped() { return state.stopped; }

const ReadWait* BlockWait() {
    if (!KeyWorkArmed()) BeginOpenWait();
    return &blockWait;
}

void SetFileWaitMomentMs(unsigned ms) { state.moment = ms; }

void ResetFileWait() { state = FileWaitState{}; }
