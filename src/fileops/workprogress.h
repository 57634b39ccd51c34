// Long work of the file operations (a copy, a move between file systems, a
// tree delete, a batch): its progress in the message box a few times a
// second, and Esc (or Ctrl+C) to stop it, asked between blocks and entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

// The process-wide settings of long work; ResetWork puts them back (tests).
struct WorkRecord {
    // Whether the user asked to stop: TakeEscape, which takes the stop key
    // out of the input queue; a test may put a poll of its own here.
    bool (*stopPoll)() = nullptr;
    // The least time between two changes of the progress shown.
    uint32_t showEveryMs = 250;
};
extern WorkRecord Work;
void ResetWork();

// True when the user asked to stop the work (the key is consumed).
bool StopRequested();

// A copy or a move under way, as DosCopy and DosMove report it: `hook` is
// what they are given. verb is "Copying" or "Moving"; name and target are
// the short forms the first message showed.
struct CopyWork {
    CopyProgress hook;
    const char* verb = "";
    std::string name;
    std::string target;
    uint32_t shownMs = 0;  // when the progress shown last changed
    CopyStatus last;       // the status at the last step
};
void BeginCopyWork(CopyWork* work, const char* verb, const std::string& shortName,
                   const std::string& shortTarget);

// "Copying a.iso to b: 64%, 524,288K of 819,200K" for a file, "Copying src
// to dst: 1,234 files, 512M" for a tree.
std::string CopyProgressText(const char* verb, const std::string& shortName, const std::string& shortTarget,
                             const CopyStatus& status);
// An amount of bytes in the unit that keeps ref below 100,000 of it (K, M or
// G, 1024 each): 81,920K.
std::string Amount(uint64_t bytes, uint64_t ref);
// "3 entries could not be removed: a, sub\b, c" (verb "removed"), cut to
// what MessageText holds.
std::string FailureList(const std::vector<std::string>& failed, const char* verb);
// "1 file", "12 files", "1 entry", "1,234 entries".
std::string Counted(uint64_t n, const char* one, const char* many);
