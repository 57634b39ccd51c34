// Reading the file through the two-half window: the first read, loading a
// block into its half, making an offset resident, the byte-stepping cursor,
// and the spans of resident bytes that the fast scans work on.
#pragma once

#include <cstdint>

#include "platform/os2types.h"

// Thrown when a seek or read fails while the view moves: the file is closed
// and MessageText holds the reason. ViewFile catches it and ends the screen.
struct ViewReadFailure {};
// Composes "Unable to read ..." with rc, closes the file and throws.
[[noreturn]] void ViewReadFailed(APIRET rc);

// The first read after opening: blocks 0 and 1 into the whole window. A
// file that holds less than its size said ends where the read ended, with
// the reason in MessageText (shown over the first page). 0, or 1 with the
// file closed and the reason in MessageText (Esc stopped the wait included).
int ReadFirst();
// Reads block CurBlock into its half; on failure throws ViewReadFailure.
void LoadBlock();
// Makes the block of offset resident in its half (reading it only when the
// half holds another block) and current; returns offset's window index.
uint32_t MakeResident(uint64_t offset);
// The last block and the one before it, read with one seek when both are missing.
void MakeEndResident();

// A cursor: a window index within the half of FileView.CurBlock.
struct ViewCursor {
    uint32_t index = 0;
};
ViewCursor CursorAt(uint64_t offset);
uint64_t CursorOffset(const ViewCursor& cursor);
uint8_t CursorByte(const ViewCursor& cursor);
// Steps one byte; true (without moving) at LastOffset or at offset 0.
bool StepForward(ViewCursor& cursor);
bool StepBack(ViewCursor& cursor);

// The byte at offset (offset <= LastOffset).
uint8_t ByteAt(uint64_t offset);
// The resident bytes from offset to the end of its block, cut after
// LastOffset; *count of them. Valid until a block is loaded into that half.
const uint8_t* ForwardSpan(uint64_t offset, uint32_t* count);
// The resident bytes from the start of offset's block up to and including
// offset; *count of them, ending with the byte at offset.
const uint8_t* BackSpan(uint64_t offset, uint32_t* count);
