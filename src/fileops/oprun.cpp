// How every file operation runs, in both forms: the entry refused or taken,
// the question asked, the action, and its result reported.
#include <string>

#include "core/geometry.h"
#include "core/runstate.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/homepath.h"
#include "fileops/fileop.h"
#include "platform/datetime.h"
#include "platform/treewalk.h"
#include "screen/message.h"

namespace {

// The question with subject in place of its "%s".
std::string Fill(const char* pattern, const std::string& subject) {
    std::string text = pattern;
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, subject);
    return text;
}

bool Ask(const FileOp& op, const std::string& question, OpAnswer* answer) {
    if (op.answerLength == 0) return AskYes(question);
    if (!op.enterAlone) {
        if (!AskText(question, answer->text, op.answerLength)) return false;
        // A target typed as ~/... is in the home directory.
        ExpandHomeIn(answer->text, sizeof answer->text);
        return true;
    }
    const uint16_t row = static_cast<uint16_t>(ScreenGeometry.MessageRow + 1);
    if (PromptLine(question.c_str(), answer->text, row, op.answerLength, 1) != 0) return false;
    if (answer->text[0] == '\0') DosGetDateTime(&answer->now);
    return true;
}

void Refuse(const FileOp& op, bool batch) {
    if (op.refusalShown == RefusalShown::Reported) {
        MessageSet("%s", op.refusal);
        ReportFailure(batch);
    } else if (batch) {
        ShowText(op.refusal, 3, Center | ClearText);
    } else {
        ShowText(op.refusal, 0, op.refusalShown == RefusalShown::Timed ? Center | AutoClear : Center | ClearText);
    }
}

// The action's result as the caller sees it, with what it says: the success
// text (interactive form only), or the failure the action left in
// MessageText.
int Report(const FileOp& op, int result, bool batch) {
    if (result == OpInterrupted) {
        if (batch) {
            ReportFailure(true);
            return OpInterrupted;
        }
        if (!IsSet(DirModified)) {
            ReportFailure(false);
            return OpFailed;
        }
        // Shown again over the listing read anew, as after OpPartial.
        ShowMessage(MessageText, 0, Center | AutoClear);
        return OpDone;
    }
    if (result == OpDone || result == OpPartial) SetBit(DirModified);
    if (result == OpDone) {
        if (!batch) ShowSuccess(op.success);
        return OpDone;
    }
    if (result == OpPartial && !batch) {
        // The text stays pending, to be shown again over the listing read
        // again, which would otherwise hide it at once.
        ShowMessage(MessageText, 0, Center | AutoClear);
        return OpDone;
    }
    if (MessageText[0] != '\0') ReportFailure(batch);
    return result == OpPartial ? OpFailed : result;
}

// An operation acts on an entry unless it has no refusal rule (make
// directory acts on its answer alone).
bool OnEntry(const FileOp& op) { return op.refuses != nullptr; }

// False, with the refusal shown, when op refuses entry.
bool Admit(const FileOp& op, const DirEntry* entry, bool batch) {
    if (!OnEntry(op) || !op.refuses(entry)) return true;
    Refuse(op, batch);
    return false;
}

int Act(const FileOp& op, const DirEntry* entry, const OpAnswer& answer, bool batch,
        const FileIdentity* seen = nullptr) {
    std::string path;
    OpCall call{&op, "", "", 0, &answer, batch, seen};
    if (OnEntry(op)) {
        CallName(entry->name, &path);  // Admit let only names that can be reached through
        call.name = entry->name;
        call.path = path.c_str();
        call.attr = entry->find.attrFile;
    }
    return Report(op, op.action(call), batch);
}

}  // namespace

int RunFileOp(FileOpId id, DirEntry* entry) {
    const FileOp& op = FileOpRow(id);
    if (OnEntry(op) && !entry) return OpFailed;
    if (!Admit(op, entry, false)) return OpFailed;
    OpAnswer answer;
    // The entry as it is before the question; one that cannot be looked at
    // now is left to the action to report.
    FileIdentity seen;
    bool known = false;
    if (OnEntry(op)) {
        std::string path;
        known = CallName(entry->name, &path) && QuerySourceIdentity(path.c_str(), &seen) == NO_ERROR;
    }
    if (!op.askedInAction) {
        const std::string subject = OnEntry(op) ? Short(entry->name) : std::string();
        if (!Ask(op, Fill(op.question, subject), &answer)) return OpFailed;
    }
    return Act(op, entry, answer, false, known ? &seen : nullptr);
}

bool AskBatchAnswer(FileOpId id, unsigned count, OpAnswer* answer) {
    const FileOp& op = FileOpRow(id);
    return op.batchQuestion && Ask(op, Fill(op.batchQuestion, std::to_string(count)), answer);
}

int RunOnMarked(FileOpId id, const DirEntry* entry, const OpAnswer& answer) {
    const FileOp& op = FileOpRow(id);
    if (!Admit(op, entry, true)) return OpFailed;
    return Act(op, entry, answer, true);
}

bool AskInAction(const OpCall& call) {
    return call.batch || AskYes(Fill(call.op->question, Short(call.name)));
}
