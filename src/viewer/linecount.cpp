// CountLinesThread and its life. One count runs at a time: a new file waits
// for the previous count's mutex before it starts its own, and a count whose
// file was closed is told to stop, so it never touches the next file's state.
// The counter draws nothing itself: the footer total and its error message
// are handed to the main thread.
#include "viewer/linecount.h"

#include <cstdio>
#include <string>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "platform/files.h"
#include "platform/thread_priority.h"
#include "screen/message.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/lineends.h"
#include "viewer/lineindex.h"
#include "viewer/readahead.h"
#include "viewer/viewer_state.h"
#include "viewer/window.h"

std::atomic<uint64_t> LineCount{0};

namespace {

// What the next counter is to do. Written by the main thread only while no
// counter runs (it holds LineCountMutex then); never destroyed.
struct CountJob {
    char path[kPathSize] = "";
    HFILE own = -1;  // a handle to count from instead of opening path
    uint64_t size = 0;
    uint64_t generation = 0;
    std::atomic<bool> cancel{false};
    // Set up and not started yet: the thread is made once the first page is
    // on the terminal, so that neither its start nor its reading delays it.
    std::atomic<bool> pending{false};
    char message[kMessageSize] = "";  // the counter's failure, shown by the main thread
};

CountJob& Job() {
    static CountJob* job = new CountJob;
    return *job;
}

// The count the screen shows now, and the count that last finished.
uint64_t shownGeneration = 0;
// From the start of a count until its counter lets go of the mutex: the
// count is final only when no counter is about to run or running.
std::atomic<bool> countRunning{false};
std::atomic<uint64_t> finishedGeneration{0};
// The offset whose line number the screen waits to learn; the counter tells
// the screen once it has counted past it.
constexpr uint64_t kNotWatched = ~uint64_t{0};
std::atomic<uint64_t> watchedOffset{kNotWatched};
std::atomic<uint64_t> failedGeneration{0};
std::atomic<bool> countHeld{false};

// False once the count is to end; waits while a test holds it.
bool GoOn(const CountJob& job) {
    while (countHeld.load() && !job.cancel.load()) DosSleep(1);
    return !job.cancel.load(std::memory_order_relaxed);
}

void ShowFinalCount() {
    if (finishedGeneration.load() != shownGeneration || !FileView.open) return;
    if (!IsSet(FileScreen) || IsSet(HexMode) || IsSet(UsageShown)) return;
    // The counter queued this just before it lets go of the mutex.
    WaitForLineCount();
    DrawCountFooter();
}

// The count has passed the top line: its number goes into the footer.
void ShowCountReached() {
    if (!FileView.open || FileView.TopLine != 0) return;
    if (!IsSet(FileScreen) || IsSet(HexMode) || IsSet(UsageShown)) return;
    DrawCountFooter();
}

void ShowCountFailure() {
    if (failedGeneration.load() != shownGeneration || !FileView.open || IsSet(UsageShown)) return;
    ShowMessage(Job().message, 0, Center | AutoClear | ClearText);
}

void Fail(CountJob& job, APIRET rc, const char* call) {
    const std::string lead = std::string("\nCountLinesThread error on file ") + job.path + ", ";
    job.message[0] = '\0';
    AppendCut(job.message, sizeof job.message, lead.c_str());
    OsErrorText(rc, job.message, call, 2);
    failedGeneration.store(job.generation);
    PostScreenTask(ShowCountFailure);
}

}  // namespace

void CountStretch(CountProgress& p, const uint8_t* buf, size_t n, uint64_t base) {
    if (n == 0) return;
    const uint64_t endsBefore = p.ends;
    const bool carriedCR = p.prevCR;
    size_t pos = 0;
    for (;;) {
        const uint64_t due = IndexNextMarkOffset();
        if (due < base || due > base + n) break;
        const size_t k = static_cast<size_t>(due - base);
        p.ends += CountLineEnds(buf + pos, k - pos, p.prevCR);
        if (k > pos) p.prevCR = buf[k - 1] == kCR;
        pos = k;
        IndexMark(due, p.ends, p.prevCR);
    }
    p.ends += CountLineEnds(buf + pos, n - pos, p.prevCR);
    p.prevCR = buf[n - 1] == kCR;
    // Only a stretch that holds a line-end byte moves the last one: a byte
    // that counted, or the LF finishing a CR of the stretch before.
    if (p.ends != endsBefore || (carriedCR && buf[0] == kLF)) {
        const size_t q = FindLastLineEndByte(buf, n);
        if (q < n) {
            p.anyEnd = true;
            p.lastEnd = base + q;
        }
    }
}

void CountHole(CountProgress& p, uint64_t n, uint64_t base) {
    if (n == 0) return;
    IndexMarkHole(base, base + n, p.ends, p.prevCR);
    p.prevCR = false;
}

void StartLineCount(const char* path, uint64_t size, HFILE own) {
    WaitForLineCount();
    CountJob& job = Job();
    if (job.own >= 0) DosClose(job.own);
    job.own = own;
    std::snprintf(job.path, sizeof job.path, "%s", path);
    job.size = size;
    job.cancel.store(false);
    job.message[0] = '\0';
    shownGeneration = ++job.generation;
    LineCount.store(0);
    watchedOffset.store(kNotWatched);
    IndexBegin();
    // Running from now on, before the thread even exists: the first draw
    // never takes a count of 0 for final.
    countRunning.store(true);
    job.pending.store(true);
}

void LineCountSizeIs(uint64_t size) {
    // Only a count not started yet reads the job; one running ends at the
    // file's end anyway.
    if (Job().pending.load()) Job().size = size;
}

bool LetLineCountRead() {
    if (!Job().pending.exchange(false)) return true;
    if (StartThread(CountLinesThread)) return true;
    IndexFinish(false, 0);
    countRunning.store(false);
    return false;
}

void CancelLineCount() {
    Job().cancel.store(true);
    // A counter not started yet starts only to see that it is not wanted, so
    // that the end of every count takes the one path.
    LetLineCountRead();
}

void HoldLineCount(bool held) { countHeld.store(held); }

bool CountIsFinal() { return !countRunning.load(); }

void WaitForLineCount() {
    if (countRunning.load()) LetLineCountRead();
    while (countRunning.load()) {
        bool mine = false;
        // The summary screen may hold the mutex itself; it cannot wait for it.
        if (DosQueryMutexSem(LineCountMutex, &mine) && mine) return;
        DosRequestMutexSem(LineCountMutex, SEM_INDEFINITE_WAIT);
        DosReleaseMutexSem(LineCountMutex);
        // Taken before the new counter could take it: give it a moment.
        if (countRunning.load()) DosSleep(1);
    }
}

void ResolveTopLine() {
    if (FileView.TopLine != 0 || !FileView.open) return;
    const uint64_t top = FileView.TextTop;
    if (!CountIsFinal() && IndexCountedTo() <= top) {
        watchedOffset.store(top);
        return;
    }
    uint64_t line = 0;
    uint64_t start = 0;
    try {
        if (IndexedLineAt(top, &line, &start) && start == top) FileView.TopLine = line;
    } catch (const ViewReadFailure&) {
        // The file is closed; the key loop ends the screen with the message.
        ViewerState.readFailed = true;
    }
}

void CountLinesThread() {
    CountJob& job = Job();
    DosRequestMutexSem(LineCountMutex, SEM_INDEFINITE_WAIT);
    DosSetPriorityLowest();

    // The buffers come straight from the platform, not through AllocBlock:
    // the main thread owns MessageText, and a failed buffer is not reported.
    bool complete = false;
    CountProgress p;
    HFILE handle = -1;
    uint64_t ignored = 0;
    APIRET rc = NO_ERROR;
    bool opened = false;
    // A count cancelled before it started only has to end.
    if (job.own >= 0) {
        handle = job.own;
        job.own = -1;
        opened = true;
    } else if (!job.cancel.load()) {
        rc = DosOpenRead(job.path, &handle, &ignored);
        opened = rc == NO_ERROR;
        if (!opened) Fail(job, rc, "DosOpen");
    }
    if (opened && ReadAheadStart(handle, job.size, kFirstCountChunk, kCountChunk)) {
        uint64_t counted = 0;
        while (counted < job.size && GoOn(job)) {
            const ReadAheadChunk chunk = ReadAheadNext();
            rc = chunk.rc;
            if (rc != NO_ERROR) {
                Fail(job, rc, "DosRead");
                break;
            }
            if (chunk.length == 0) break;
            if (chunk.hole) {
                CountHole(p, chunk.length, counted);
            } else {
                CountStretch(p, chunk.data, chunk.length, counted);
            }
            counted += chunk.length;
            LineCount.store(p.ends, std::memory_order_relaxed);
            IndexProgress(counted);
            if (counted > watchedOffset.load(std::memory_order_relaxed)) {
                watchedOffset.store(kNotWatched);
                PostScreenTask(ShowCountReached);
            }
        }
        ReadAheadStop();
        complete = counted == job.size && rc == NO_ERROR && !job.cancel.load();
        if (rc == NO_ERROR && !job.cancel.load()) {
            finishedGeneration.store(job.generation);
            PostScreenTask(ShowFinalCount);
        }
    }
    IndexFinish(complete, p.anyEnd ? p.lastEnd + 1 : 0);
    if (opened) DosClose(handle);
    countRunning.store(false);
    DosReleaseMutexSem(LineCountMutex);
}
