// The read window. Block k only ever sits in half k mod 2, and the half's
// block number always names what it really holds, so a position that
// outlives a scan is kept as a file offset and read again when needed. A
// block read that delivers less than asked (the file shrank while shown)
// leaves zeros, never bytes of another offset; the first read that finds the
// file shorter than its size ends the file there.
#include "viewer/window.h"

#include <cstring>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "platform/files.h"
#include "platform/readwait.h"
#include "viewer/filewait.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/openfile.h"
#include "viewer/view_window.h"

namespace {

// A half whose read was stopped holds no block.
constexpr uint64_t kNoBlock = ~uint64_t{0};

uint8_t* Half(uint64_t block) {
    return reinterpret_cast<uint8_t*>(ViewWindow) + (block & 1) * BlockSize;
}

uint64_t& HalfBlock(uint64_t block) { return (block & 1) ? FileView.OddBlock : FileView.EvenBlock; }

// Reads block into its half. A file that does not answer is waited for
// with Esc looked at; a key's long work stopped there unwinds the key, and
// the half is then known to hold nothing.
void ReadInto(uint64_t block) {
    uint8_t* target = Half(block);
    uint32_t got = 0;
    FileView.ReadSize = BlockSize;
    APIRET rc = NO_ERROR;
    try {
        rc = DosReadWaiting(FileView.FileHandle, block * BlockSize, target, BlockSize, &got, BlockWait());
        EndOpenWait();
    } catch (...) {
        HalfBlock(block) = kNoBlock;
        throw;
    }
    // What was read before an error is kept; the rest reads as zeros.
    if (rc != NO_ERROR && got == 0) {
        HalfBlock(block) = kNoBlock;
        ViewReadFailed(rc);
    }
    if (got < BlockSize) std::memset(target + got, 0, BlockSize - got);
}

}  // namespace

void ViewReadFailed(APIRET rc) {
    if (rc == ERROR_INTERRUPT) {
        MessageSet("Reading %s stopped; the file is closed", CurrentPath.shortPath);
    } else {
        MessageSet("Unable to read %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosRead", 2);
    }
    CloseViewFile();
    throw ViewReadFailure{};
}

int ReadFirst() {
    FileView.ReadSize = kWindowBytes;
    uint32_t got = 0;
    BeginOpenWait();
    const APIRET rc = DosReadWaiting(FileView.FileHandle, 0, ViewWindow, kWindowBytes, &got, OpenWait());
    EndOpenWait();
    if (rc == ERROR_INTERRUPT && OpenWaitStopped()) {
        MessageSet("Reading %s stopped; the file is not opened", CurrentPath.shortPath);
        CloseViewFile();
        return 1;
    }
    if (rc != NO_ERROR && got == 0) {
        MessageSet("Unable to read %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosRead", 2);
        CloseViewFile();
        return 1;
    }
    if (got < kWindowBytes) std::memset(ViewWindow + got, 0, kWindowBytes - got);
    // The file holds less than its size said (it shrank since, or its file
    // system reports more than there is): it ends where the read ended.
    const uint64_t expected = FileView.FileSize < kWindowBytes ? FileView.FileSize : kWindowBytes;
    if (got < expected) {
        const uint64_t reported = FileView.FileSize;
        FileView.FileSize = got;
        FileView.LastOffset = got ? got - 1 : 0;
        LineCountSizeIs(got);
        if (rc != NO_ERROR) {
            MessageSet("Unable to read %s past byte %u, ", CurrentPath.shortPath, got);
            OsErrorText(rc, MessageText, "DosRead", 2);
        } else {
            MessageSet("File %s ends at byte %u; its size said %llu", CurrentPath.shortPath, got,
                       static_cast<unsigned long long>(reported));
        }
    }
    return 0;
}

void LoadBlock() { ReadInto(FileView.CurBlock); }

uint32_t MakeResident(uint64_t offset) {
    const uint64_t block = offset / BlockSize;
    uint64_t& held = HalfBlock(block);
    FileView.CurBlock = block;
    if (held != block) {
        held = block;
        LoadBlock();
    }
    return static_cast<uint32_t>((block & 1) * BlockSize + offset % BlockSize);
}

void MakeEndResident() {
    const uint64_t last = FileView.LastOffset / BlockSize;
    if (last == 0) {
        MakeResident(0);
        return;
    }
    const uint64_t before = last - 1;
    if (HalfBlock(before) != before && HalfBlock(last) != last) {
        HalfBlock(before) = before;
        HalfBlock(last) = last;
        try {
            ReadInto(before);
        } catch (...) {
            HalfBlock(last) = kNoBlock;
            throw;
        }
        ReadInto(last);
        FileView.CurBlock = last;
        return;
    }
    MakeResident(before * BlockSize);
    MakeResident(last * BlockSize);
}

ViewCursor CursorAt(uint64_t offset) { return ViewCursor{MakeResident(offset)}; }

uint64_t CursorOffset(const ViewCursor& cursor) { return (FileView.CurBlock / 2) * kWindowBytes + cursor.index; }

uint8_t CursorByte(const ViewCursor& cursor) { return static_cast<uint8_t>(ViewWindow[cursor.index]); }

bool StepForward(ViewCursor& cursor) {
    if (CursorOffset(cursor) >= FileView.LastOffset) return true;
    const bool odd = FileView.CurBlock & 1;
    if (cursor.index == (odd ? kWindowBytes - 1 : BlockSize - 1)) {
        const uint64_t next = FileView.CurBlock + 1;
        FileView.CurBlock = next;
        uint64_t& held = HalfBlock(next);
        if (held != next) {
            held = next;
            LoadBlock();
        }
        cursor.index = odd ? 0 : BlockSize;
    } else {
        ++cursor.index;
    }
    return false;
}

bool StepBack(ViewCursor& cursor) {
    if (CursorOffset(cursor) == 0) return true;
    const bool odd = FileView.CurBlock & 1;
    if (cursor.index == (odd ? BlockSize : 0)) {
        const uint64_t prev = FileView.CurBlock - 1;
        FileView.CurBlock = prev;
        uint64_t& held = HalfBlock(prev);
        if (held != prev) {
            held = prev;
            LoadBlock();
        }
        cursor.index = odd ? BlockSize - 1 : kWindowBytes - 1;
    } else {
        --cursor.index;
    }
    return false;
}

uint8_t ByteAt(uint64_t offset) { return static_cast<uint8_t>(ViewWindow[MakeResident(offset)]); }

const uint8_t* ForwardSpan(uint64_t offset, uint32_t* count) {
    const uint32_t index = MakeResident(offset);
    const uint64_t inBlock = BlockSize - offset % BlockSize;
    const uint64_t toEnd = FileView.LastOffset - offset + 1;
    *count = static_cast<uint32_t>(inBlock < toEnd ? inBlock : toEnd);
    return reinterpret_cast<const uint8_t*>(ViewWindow) + index;
}

const uint8_t* BackSpan(uint64_t offset, uint32_t* count) {
    const uint32_t index = MakeResident(offset);
    *count = static_cast<uint32_t>(offset % BlockSize) + 1;
    return reinterpret_cast<const uint8_t*>(ViewWindow) + index + 1 - *count;
}
