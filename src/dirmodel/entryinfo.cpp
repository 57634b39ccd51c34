// The background fill of the entries' find fields. Each entry's state is
// claimed by one compare-and-swap (pending to busy), so an entry is filled
// by exactly one thread, and published by a release store (busy to done);
// a reader that finds it busy waits the few microseconds one status takes.
// The threads take the entry blocks in the order they were read, which is
// the directory's own order and so the disk's.
#include "dirmodel/entryinfo.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/cpu.h"
#include "platform/dirscan.h"
#include "platform/sync.h"

namespace {

constexpr int kMaxThreads = 8;

DirScan* g_scan = nullptr;
std::atomic<bool> g_stop{false};
std::atomic<size_t> g_nextBlock{0};
std::atomic<int> g_running{0};
std::atomic<bool> g_settled{true};
void (*g_done)() = nullptr;
JoinableThread g_threads[kMaxThreads];
int g_threadCount = 0;

std::atomic_ref<uint8_t> State(DirEntry* e) { return std::atomic_ref<uint8_t>(e->infoState); }

bool Claim(DirEntry* e) {
    uint8_t expected = InfoPending;
    return State(e).compare_exchange_strong(expected, InfoBusy, std::memory_order_acq_rel);
}

// Fills a claimed entry and publishes it.
bool Fill(DirEntry* e) {
    ScanStatus st;
    if (!DirScanStatus(g_scan, e->name, e->cchName, &st)) {
        e->find = EntryFind{};
        State(e).store(InfoGone, std::memory_order_release);
        return false;
    }
    SetEntryFind(e, st);
    State(e).store(InfoDone, std::memory_order_release);
    return true;
}

// Claims and fills whole blocks until none is left or a stop is asked.
void FillBlocks() {
    const size_t blocks = EntryBlockCount();
    while (!g_stop.load(std::memory_order_relaxed)) {
        const size_t b = g_nextBlock.fetch_add(1, std::memory_order_relaxed);
        if (b >= blocks) return;
        size_t n = 0;
        DirEntry* run = EntryBlock(b, &n);
        for (size_t i = 0; i < n && !g_stop.load(std::memory_order_relaxed); ++i)
            if (Claim(&run[i])) Fill(&run[i]);
    }
}

void FillThread(void*) {
    FillBlocks();
    // The last thread out tells that every entry is settled; entries the main
    // thread claimed meanwhile are done before it looks.
    if (g_running.fetch_sub(1, std::memory_order_acq_rel) == 1 && !g_stop.load(std::memory_order_relaxed)) {
        g_settled.store(true, std::memory_order_release);
        if (g_done) g_done();
    }
}

void StartThreads() {
    if (g_threadCount > 0 || g_settled.load(std::memory_order_acquire) || !g_scan) return;
    const int want = std::clamp(CpuCount(), 1, kMaxThreads);
    g_running.store(want, std::memory_order_relaxed);
    for (int i = 0; i < want; ++i) {
        if (StartJoinableThread(g_threads[i], FillThread, nullptr)) {
            ++g_threadCount;
        } else {
            g_running.fetch_sub(want - i, std::memory_order_relaxed);
            break;
        }
    }
}

}  // namespace

void SetEntryFind(DirEntry* e, const ScanStatus& st) {
    e->find.cbFile = st.cbFile;
    e->find.attrFile = st.attrFile;
    e->find.fdateLastWrite = st.fdateLastWrite;
    // 80 stands for 1980 from here on, as the listing shows two-digit years.
    e->find.fdateLastWrite.year = static_cast<uint16_t>((st.fdateLastWrite.year + 80) % 128);
    e->find.ftimeLastWrite = st.ftimeLastWrite;
    e->find.uid = st.uid;
    e->find.gid = st.gid;
    e->find.mode = static_cast<uint16_t>(st.mode);
    e->find.link = st.link;
}

void AdoptEntryScan(DirScan* scan) {
    StopEntryInfo();
    g_scan = scan;
    g_stop.store(false, std::memory_order_relaxed);
    g_nextBlock.store(0, std::memory_order_relaxed);
    g_settled.store(false, std::memory_order_relaxed);
}

bool SettleEntry(DirEntry* e) {
    uint8_t s = State(e).load(std::memory_order_acquire);
    if (s == InfoPending) {
        if (!g_scan) return false;
        if (Claim(e)) return Fill(e);
    }
    while (s < InfoDone) {
        std::this_thread::yield();
        s = State(e).load(std::memory_order_acquire);
    }
    return s == InfoDone;
}

void SettleEntries(DirEntry* e, int32_t count) {
    if (g_settled.load(std::memory_order_acquire)) return;
    for (; e && count > 0; e = e->next, --count) SettleEntry(e);
}

void StartEntryInfo(void (*done)()) {
    if (g_threadCount > 0) return;
    g_done = done;
    StartThreads();
}

void SettleAllEntries() {
    if (g_settled.load(std::memory_order_acquire) || !g_scan) return;
    StartThreads();
    FillBlocks();
    for (int i = 0; i < g_threadCount; ++i) WaitThread(g_threads[i]);
    g_threadCount = 0;
    g_settled.store(true, std::memory_order_release);
}

bool EntriesSettled() { return g_settled.load(std::memory_order_acquire); }

void StopEntryInfo() {
    g_stop.store(true, std::memory_order_relaxed);
    for (int i = 0; i < g_threadCount; ++i) WaitThread(g_threads[i]);
    g_threadCount = 0;
    g_done = nullptr;
    DirScanClose(g_scan);
    g_scan = nullptr;
    g_settled.store(true, std::memory_order_relaxed);
}
