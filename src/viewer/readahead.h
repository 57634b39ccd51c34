// Reading a file ahead of its scan: a thread of its own copies the next
// chunks out of the page cache into a ring of buffers while the caller scans
// the one in hand, so that copying and scanning run side by side on two
// processors. The holes of a sparse file are not read: each hole as long as
// the largest chunk or longer comes as one chunk that only says how long it
// is (shorter ones are read, as zeros, with the data around them).
// One reader at a time (the line count's).
#pragma once

#include <cstdint>

#include "platform/os2types.h"

struct ReadAheadChunk {
    const uint8_t* data = nullptr;  // cache-line aligned; none for a hole
    uint64_t length = 0;            // 0 at the end of the file or after an error
    bool hole = false;              // length bytes of hole (NULs, never read)
    APIRET rc = NO_ERROR;           // the read's failure, if any
};

// Starts reading the first size bytes of handle, in chunks of first bytes
// doubling up to most (a read stops where a long hole begins). false
// when the buffers cannot be had (nothing to stop then). Without a thread
// (one processor, or none could be started), ReadAheadNext reads itself.
bool ReadAheadStart(HFILE handle, uint64_t size, uint32_t first, uint32_t most);
// The next chunk in file order, waited for; the chunk returned before is
// handed back and must no longer be used. After the end, empty chunks.
ReadAheadChunk ReadAheadNext();
// Stops the reading, waits for its thread and frees the buffers.
void ReadAheadStop();
