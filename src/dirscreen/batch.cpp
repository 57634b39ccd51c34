// ProcessMarked: one question for all marked entries, then the batch form of
// the operation on each of them in listing order; those that succeed are
// unmarked, and one summary tells how the batch went.
#include "dirscreen/batch.h"

#include <algorithm>
#include <string>

#include "core/geometry.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/marks.h"
#include "fileops/opdialog.h"
#include "fileops/workprogress.h"
#include "platform/datetime.h"
#include "screen/message.h"

namespace {

struct BatchAnswer {
    char text[kAnswerSize] = "";
    DATETIME now{};
};

// Asks the batch's question; false when it was cancelled.
bool AskBatch(int batchOp, BatchAnswer* answer) {
    const std::string count = std::to_string(static_cast<unsigned>(DirList.markedCount));
    switch (batchOp) {
    case BatchAttributes:
        return AskText("Change attributes of " + count + " entries to (Arch Hid Sys Read up=on,low=off)>",
                       answer->text, 4);
    case BatchCopy: return AskText("Copy " + count + " entries to >", answer->text, 255);
    case BatchDelete: return AskYes("Delete " + count + " entries. Are you sure? ([y]/[N])");
    case BatchMove: return AskText("Move " + count + " entries to >", answer->text, 255);
    case BatchTouch: {
        const std::string question = "Touch " + count + " entries to (yymmddhhmm), Enter for current  >";
        const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
        if (PromptLine(question.c_str(), answer->text, row, 10, 1) != 0) return false;
        if (answer->text[0] == '\0') DosGetDateTime(&answer->now);
        return true;
    }
    default: return false;
    }
}

int RunOne(int batchOp, const DirEntry* entry, const BatchAnswer& answer) {
    const char* name = entry->find.achName;
    const uint32_t attr = entry->find.attrFile;
    switch (batchOp) {
    case BatchAttributes: return ChangeAttributes(name, answer.text, attr);
    case BatchCopy: return CopyEntry(name, answer.text, attr);
    case BatchDelete: return DeleteEntry(name, attr);
    case BatchMove: return MoveEntry(name, answer.text);
    case BatchTouch: return TouchEntry(name, answer.text, answer.now, attr);
    default: return OpFailed;
    }
}

const char* OperationWord(int batchOp) {
    switch (batchOp) {
    case BatchAttributes: return "Change attributes ";
    case BatchCopy: return "Copy ";
    case BatchDelete: return "Delete ";
    case BatchMove: return "Move ";
    default: return "Touch ";
    }
}

}  // namespace

int ProcessMarked(BatchOp batchOp) {
    if (batchOp < BatchAttributes || batchOp > BatchTouch) return OpFailed;
    BatchAnswer answer;
    if (!AskBatch(batchOp, &answer)) return OpFailed;
    ShowText("Processing marked entries, please wait...", 0, Center);

    const unsigned count = static_cast<unsigned>(DirList.markedCount);
    unsigned done = 0;
    bool stopped = false;
    int worst = OpDone;
    for (DirEntry* entry = DirList.head; entry; entry = entry->next) {
        if (!(entry->marked & 1)) continue;
        // Esc stops the batch between two entries as well as inside one.
        if (StopRequested()) {
            stopped = true;
            break;
        }
        const int result = RunOne(batchOp, entry, answer);
        if (result == OpInterrupted) {
            stopped = true;
            break;
        }
        worst = std::max(worst, result);
        if (worst == OpStop) return OpFailed;
        if (result == OpDone) {
            MarkEntry(Unmark, false, entry);
            ++done;
        }
    }
    std::string summary = OperationWord(batchOp);
    if (stopped)
        summary += "stopped, " + std::to_string(done) + " of " + std::to_string(count) + " entries done";
    else
        summary += worst == OpDone ? "successful" : "of at least one entry failed";
    ShowText(summary.c_str(), 3, Center | ClearText);
    return OpDone;
}
