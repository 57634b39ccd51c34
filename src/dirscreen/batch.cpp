// ProcessMarked: one question for all marked entries, then the batch form of
// the operation on each of them in listing order; those that succeed are
// unmarked, and one summary tells how the batch went.
#include "dirscreen/batch.h"

#include <algorithm>
#include <string>

#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirscreen/marks.h"
#include "fileops/workprogress.h"
#include "screen/message.h"

int ProcessMarked(FileOpId op) {
    OpAnswer answer;
    if (!AskBatchAnswer(op, static_cast<unsigned>(DirList.markedCount), &answer)) return OpFailed;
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
        SettleEntry(entry);  // its attributes decide what the operation may do
        const int result = RunOnMarked(op, entry, answer);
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
    std::string summary = FileOpRow(op).batchWord;
    if (stopped)
        summary += "stopped, " + std::to_string(done) + " of " + std::to_string(count) + " entries done";
    else
        summary += worst == OpDone ? "successful" : "of at least one entry failed";
    ShowText(summary.c_str(), 3, Center | ClearText);
    return OpDone;
}
