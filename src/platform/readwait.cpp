// The reader threads. One is started when none is idle; a reader held by a
// file that never answers is left to it, and the next read gets a fresh one,
// so one stuck file never holds up reads of another.
#include "platform/readwait.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace {

struct Job {
    std::function<void()> work;
    std::function<void()> abandon;
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    bool abandoned = false;
};

// Readers outlive main (a stuck one never returns): allocated once, never
// destroyed.
struct Readers {
    std::mutex m;
    std::condition_variable wake;
    std::deque<std::shared_ptr<Job>> queue;
    size_t idle = 0;
};
Readers& R() {
    static Readers* r = new Readers;
    return *r;
}

ReadWait g_default;

struct ReadFault {
    std::atomic<uint64_t> after{0};
    std::atomic<int> err{0};
};
ReadFault g_fault;

void Finish(const std::shared_ptr<Job>& job) {
    bool abandoned = false;
    {
        std::lock_guard<std::mutex> l(job->m);
        job->done = true;
        abandoned = job->abandoned;
    }
    job->cv.notify_all();
    if (abandoned && job->abandon) job->abandon();
}

void ReaderLoop() {
    Readers& r = R();
    std::unique_lock<std::mutex> l(r.m);
    ++r.idle;
    for (;;) {
        r.wake.wait(l, [&] { return !r.queue.empty(); });
        --r.idle;
        std::shared_ptr<Job> job = std::move(r.queue.front());
        r.queue.pop_front();
        l.unlock();
        job->work();
        // Idle again before the caller hears of it: the caller's next read
        // comes at once and must find this reader, not start another.
        l.lock();
        ++r.idle;
        l.unlock();
        Finish(job);
        job.reset();
        l.lock();
    }
}

// False when no reader could be had (no thread can be started).
bool Hand(const std::shared_ptr<Job>& job) {
    Readers& r = R();
    std::lock_guard<std::mutex> l(r.m);
    if (r.idle <= r.queue.size()) {
        try {
            std::thread(ReaderLoop).detach();
        } catch (...) {
            if (r.idle == 0) return false;
        }
    }
    r.queue.push_back(job);
    r.wake.notify_one();
    return true;
}

}  // namespace

void SetDefaultReadWait(const ReadWait& wait) { g_default = wait; }

const ReadWait* DefaultReadWait() { return g_default.step ? &g_default : nullptr; }

bool RunWithWait(std::function<void()> work, std::function<void()> abandon, const ReadWait* wait) {
    auto job = std::make_shared<Job>();
    job->work = std::move(work);
    job->abandon = std::move(abandon);
    if (!Hand(job)) {
        // No thread to be had: the read is done here, as it would have been.
        job->work();
        return true;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock<std::mutex> l(job->m);
    for (;;) {
        if (job->cv.wait_for(l, std::chrono::milliseconds(10), [&] { return job->done; })) return true;
        if (!wait || !wait->step) continue;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        l.unlock();
        const bool go = wait->step(wait->context, static_cast<uint32_t>(waited));
        l.lock();
        if (job->done) return true;
        if (!go) {
            job->abandoned = true;
            return false;
        }
    }
}

APIRET DosReadWaiting(HFILE handle, uint64_t offset, void* buffer, uint32_t length, uint32_t* actual,
                      const ReadWait* wait) {
    if (!buffer || !actual) return ERROR_INVALID_PARAMETER;
    *actual = 0;
    struct Read {
        std::vector<char> data;
        uint32_t got = 0;
        APIRET rc = NO_ERROR;
    };
    auto read = std::make_shared<Read>();
    read->data.resize(length);
    // A handle of its own: the caller may close its handle once it stopped
    // waiting, and the number may be reused by then.
    const int fd = dup(handle);
    if (fd < 0) return ErrnoToRc(errno);
    const bool finished = RunWithWait(
        [read, fd, offset, length] {
            auto* p = read->data.data();
            while (read->got < length) {
                int fault = 0;
                const uint64_t room = ReadFaultRoom(offset + read->got, length - read->got, &fault);
                if (fault != 0) {
                    read->rc = ErrnoToRc(fault);
                    break;
                }
                const ssize_t n = pread(fd, p + read->got, room, static_cast<off_t>(offset + read->got));
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    read->rc = ErrnoToRc(errno);
                    break;
                }
                if (n == 0) break;
                read->got += static_cast<uint32_t>(n);
            }
            close(fd);
        },
        nullptr, wait);
    if (!finished) return ERROR_INTERRUPT;
    std::memcpy(buffer, read->data.data(), read->got);
    *actual = read->got;
    return read->rc;
}

void TestHangIfNamed(const char* hostPath) {
    const char* hang = std::getenv("KALVO_TEST_HANG_PATH");
    if (!hang || std::strcmp(hang, hostPath) != 0) return;
    int ends[2];
    if (pipe(ends) != 0) return;
    char byte;
    // The write end stays open and unwritten: this read never returns.
    while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
    }
}

void SetReadFaultForTests(uint64_t after, int err) {
    g_fault.after.store(after);
    g_fault.err.store(err);
}

uint64_t ReadFaultRoom(uint64_t offset, uint64_t want, int* err) {
    *err = 0;
    const int fault = g_fault.err.load();
    if (fault == 0) return want;
    const uint64_t after = g_fault.after.load();
    if (offset >= after) {
        *err = fault;
        return 0;
    }
    return want < after - offset ? want : after - offset;
}
