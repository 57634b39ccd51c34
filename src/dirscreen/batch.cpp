// ProcessMarked: one question for all marked entries, then the batch form of
// the operation on each of them in listing order; those that succeed are
// unmarked, and one summary tells how the batch went.
#include "dirscreen/batch.h"

#include <algorithm>
#include <string>

#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirscreen/marks.h"
#include "screen/message.h"

int ProcessMarked(FileOpId op) {
    OpAnswer answer;
    if (!AskBatchAnswer(op, static_cast<unsigned>(DirList.markedCount), &answer)) return OpFailed;
    ShowText("Processing marked entries, please wait...", 0, Center);

    int worst = OpDone;
    for (DirEntry* entry = DirList.head; entry; entry = entry->next) {
        if (!(entry->marked & 1)) continue;
        SettleEntry(entry);  // its attributes decide what the operation may do
        const int result = RunOnMarked(op, entry, answer);
        worst = std::max(worst, result);
        if (worst == OpStop) return OpFailed;
        if (result == OpDone) MarkEntry(Unmark, false, entry);
    }
    const std::string summary =
        std::string(FileOpRow(op).batchWord) + (worst == OpDone ? "successful" : "of at least one entry failed");
    ShowText(summary.c_str(), 3, Center | ClearText);
    return OpDone;
}
