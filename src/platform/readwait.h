// Reads that cannot hold the caller: the system calls of an open, a read or
// a directory listing run on a reader thread while the caller waits and is
// asked every few milliseconds whether to go on, so a file that does not
// answer (a device that waits for data, a hung network mount) can be left.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/os2types.h"

// The caller's say while a read waits: step is called on the calling thread
// about every 10 ms with the milliseconds waited so far; false stops the
// wait, and the call returns ERROR_INTERRUPT. Whatever the stopped call
// opens or reads later is thrown away when it finally returns.
struct ReadWait {
    bool (*step)(void* context, uint32_t waitedMs) = nullptr;
    void* context = nullptr;
};

// The wait used by calls given none (the directory listing's): set once by
// the screens at start-up; none set, such a call waits as long as it takes.
void SetDefaultReadWait(const ReadWait& wait);
const ReadWait* DefaultReadWait();

// Runs work on a reader thread and waits for it as described above. True
// when work has run to its end; false when the wait was stopped, in which
// case abandon (may be empty) runs on the reader once work ends. Both may
// only touch what they own (shared, not the caller's stack).
bool RunWithWait(std::function<void()> work, std::function<void()> abandon, const ReadWait* wait);

// Reads up to length bytes at offset; *actual is short only at the end of
// the file or when a read error came part way, which is then returned with
// *actual bytes of buffer filled.
APIRET DosReadWaiting(HFILE handle, uint64_t offset, void* buffer, uint32_t length, uint32_t* actual,
                      const ReadWait* wait);

// The real-terminal tests stand in for a file system that does not answer:
// with KALVO_TEST_HANG_PATH set to a host path, every open of that path for
// reading or listing first waits on a pipe nobody writes. Called on the
// reader thread; does nothing in ordinary use.
void TestHangIfNamed(const char* hostPath);

// Tests make a read fail part way: every read on the reader that would go
// past byte `after` of its file fails there with errno err (0: no fault).
void SetReadFaultForTests(uint64_t after, int err);
// The bytes a read from offset may ask before the fault, and the fault's
// errno once there (0: none).
uint64_t ReadFaultRoom(uint64_t offset, uint64_t want, int* err);
