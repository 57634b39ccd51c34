// RunState: the one flag word through which the screens tell each other which
// screen runs, what must be re-read, and which switches are on. Every change
// is one atomic update of one bit, so threads never lose each other's changes.
#pragma once

#include <atomic>
#include <cstdint>

enum RunBit : uint32_t {
    Quit = 0,
    LineWrap = 1,
    HexMode = 2,
    DirScreen = 3,
    FileScreen = 4,
    DirChanged = 5,
    HistoryJump = 6,
    DirModified = 7,
    BeepOn = 8,
    LoopMenu = 9,
    DirHistory = 10,
    CaseSearch = 11,
    ViewStatusRedraw = 12,
    Windowed = 13,
    MarkAllHits = 14,  // every hit on the page marked, not only the current one (/G, Alt+M)
    ExpandTabs = 15,
    FileListMode = 16,
    FileListReread = 17,
    HexAlign = 18,
    HexResync = 19,
    PromptActive = 20,
    MessageShown = 21,
    UsageShown = 22,
    MessagePause = 23,
    FatDrive = 24,
    IfsView = 25,
    TmpOnFat = 26,
    LocateMode = 27,
    LocateCase = 28,
    TypeColours = 29,  // names coloured by type (/N)
    LinuxView = 30,    // one entry a row as ls -l shows it (/U, V)
    RegexSearch = 31,  // the file screen's search takes regular expressions (/R, Alt+R)
};

extern std::atomic<uint32_t> RunState;

inline bool IsSet(RunBit bit) { return (RunState.load() >> bit) & 1u; }
inline void SetBit(RunBit bit) { RunState.fetch_or(1u << bit); }
inline void ClearBit(RunBit bit) { RunState.fetch_and(~(1u << bit)); }
inline void FlipBit(RunBit bit) { RunState.fetch_xor(1u << bit); }
inline void PutBit(RunBit bit, bool on) { on ? SetBit(bit) : ClearBit(bit); }

// All bits clear, as at process start (tests).
void ResetRunState();
