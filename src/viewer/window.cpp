// The read window. Block k only ever sits in half k mod 2, and the half's
// block number always names what it really holds, so a position that
// outlives a scan is kept as a file offset and read again when needed. A read
// that delivers less than asked (the file shrank) leaves zeros, never bytes of
// another offset.
#include "viewer/window.h"

#include <cstring>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "platform/files.h"
#include "viewer/fileview.h"
#include "viewer/openfile.h"
#include "viewer/view_window.h"

namespace {

uint8_t* Half(uint64_t block) {
    return reinterpret_cast<uint8_t*>(ViewWindow) + (block & 1) * BlockSize;
}

uint64_t& HalfBlock(uint64_t block) { return (block & 1) ? FileView.OddBlock : FileView.EvenBlock; }

void SeekTo(uint64_t block) {
    const APIRET rc = DosSetFilePtr(FileView.FileHandle, static_cast<int64_t>(block * BlockSize), FILE_BEGIN, nullptr);
    if (rc != NO_ERROR) {
        MessageSet("Unable to set file pointer for %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosSetFilePtr", 2);
        CloseViewFile();
        throw ViewReadFailure{};
    }
}

// Reads the next BlockSize bytes of the handle into block's half.
void ReadInto(uint64_t block) {
    uint8_t* target = Half(block);
    uint32_t got = 0;
    FileView.ReadSize = BlockSize;
    const APIRET rc = DosRead(FileView.FileHandle, target, BlockSize, &got);
    if (rc != NO_ERROR) ViewReadFailed(rc);
    if (got < BlockSize) std::memset(target + got, 0, BlockSize - got);
}

}  // namespace

void ViewReadFailed(APIRET rc) {
    MessageSet("Unable to read %s, ", CurrentPath.shortPath);
    OsErrorText(rc, MessageText, "DosRead", 2);
    CloseViewFile();
    throw ViewReadFailure{};
}

int ReadFirst() {
    FileView.ReadSize = kWindowBytes;
    uint32_t got = 0;
    const APIRET rc = DosRead(FileView.FileHandle, ViewWindow, kWindowBytes, &got);
    if (rc != NO_ERROR) {
        MessageSet("Unable to read %s, ", CurrentPath.shortPath);
        OsErrorText(rc, MessageText, "DosRead", 2);
        CloseViewFile();
        return 1;
    }
    if (got < kWindowBytes) std::memset(ViewWindow + got, 0, kWindowBytes - got);
    return 0;
}

void LoadBlock() {
    SeekTo(FileView.CurBlock);
    ReadInto(FileView.CurBlock);
}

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
        SeekTo(before);
        ReadInto(before);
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
