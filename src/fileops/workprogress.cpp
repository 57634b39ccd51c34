// Progress and stop of long file operations; see workprogress.h.
#include "fileops/workprogress.h"

#include "core/keyevent.h"
#include "core/messagetext.h"
#include "dirmodel/thousands.h"
#include "platform/sync.h"
#include "screen/message.h"

// BeginCopyWork points the hook of a CopyWork back at the record itself, so every report of the
// copy reaches CopyStep. That step keeps the status, renews the message text when Work's interval
// has passed, and answers whether to go on. The other functions build the texts, for running work
// and for entries that failed.
WorkRecord Work;

void ResetWork() { Work = WorkRecord{}; }

bool StopRequested() { return Work.stopPoll ? Work.stopPoll() : TakeEscape(); }

std::string Counted(uint64_t n, const char* one, const char* many) {
    char digits[kThousandsSize];
    FormatThousands(digits, n);
    return std::string(digits) + " " + (n == 1 ? one : many);
}

std::string FailureList(const std::vector<std::string>& failed, const char* verb) {
    std::string text = Counted(failed.size(), "entry", "entries") + " could not be " + verb + ": ";
    for (size_t i = 0; i < failed.size(); ++i) text += (i ? ", " : "") + failed[i];
    // What the message cannot hold ends in an ellipsis, never mid-name unsaid.
    if (text.size() >= kMessageSize) {
        // Leaves room for the three dots and a closing null; the loop then backs off UTF-8
        // continuation bytes so no character is split.
        size_t cut = kMessageSize - 4;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

std::string Amount(uint64_t bytes, uint64_t ref) {
    static const char kUnits[] = "KMG";
    int unit = 0;
    uint64_t scale = 1024;
    // ref alone picks the unit, so done and total match: 102,400,000 bytes is 100,000K and becomes
    // 97M. G is the last unit and may pass the limit.
    while (unit < 2 && ref / scale >= 100000) {
        ++unit;
        scale *= 1024;
    }
    char digits[kThousandsSize];
    FormatThousands(digits, bytes / scale);
    return std::string(digits) + kUnits[unit];
}

std::string CopyProgressText(const char* verb, const std::string& shortName, const std::string& shortTarget,
                             const CopyStatus& status) {
    std::string text = std::string(verb) + " " + shortName + " to " + shortTarget + ": ";
    if (status.tree) {
        text += Counted(status.filesDone, "file", "files") + ", " + Amount(status.bytesDone, status.bytesDone);
        if (status.failures > 0) text += ", " + Counted(status.failures, "failed", "failed");
        return text;
    }
    const uint64_t size = status.fileSize;
    // An empty file counts as done, which also avoids dividing by zero; the double keeps the
    // product from overflowing.
    const uint64_t percent = size == 0 ? 100 : static_cast<uint64_t>(static_cast<double>(status.fileDone) * 100 / size);
    return text + std::to_string(percent) + "%, " + Amount(status.fileDone, size) + " of " + Amount(size, size);
}

namespace {

bool CopyStep(void* context, const CopyStatus& status) {
    auto* work = static_cast<CopyWork*>(context);
    work->last = status;
    const uint32_t now = NowMs();
    // Unsigned subtraction stays right when the millisecond counter wraps.
    if (now - work->shownMs >= Work.showEveryMs) {
        work->shownMs = now;
        UpdateMessageText(CopyProgressText(work->verb, work->name, work->target, status).c_str());
    }
    return !StopRequested();
}

}  // namespace

void BeginCopyWork(CopyWork* work, const char* verb, const std::string& shortName,
                   const std::string& shortTarget) {
    work->hook.step = CopyStep;
    // The hook keeps this address, so work must neither move nor end before the copy does.
    work->hook.context = work;
    work->verb = verb;
    work->name = shortName;
    work->target = shortTarget;
    work->shownMs = NowMs();
    work->last = CopyStatus{};
}
