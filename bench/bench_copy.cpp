// The wait a copy leaves after its progress reached the end: a copy that
// replaces a file (as a move between file systems does) is flushed before it
// counts, and what the disk has not written by then is written in that last
// wait, where Esc is not looked at. Measured on a 256 MiB file that replaces
// another, with the longest stretch between two progress steps, against the
// anchor of that file's whole flush (written at memory speed, then fsync),
// which is the wait a copy leaves that lets the disk fall behind.
// The files are made under $TMPDIR (or /tmp) and removed at the end; on a
// file system in memory both rows mean nothing and the run says so.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kFileMiB = 256;

std::string g_base;
std::string g_source;

using Clock = std::chrono::steady_clock;

// Data that no file system stores compressed or as zeros.
std::vector<char> Noise(size_t n, unsigned seed) {
    std::vector<char> data(n);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    for (char& c : data) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
    }
    return data;
}

bool WriteFile(const std::string& path, unsigned seed, bool flush) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> block = Noise(kMiB, seed);
    bool ok = true;
    for (size_t i = 0; i < kFileMiB && ok; ++i)
        ok = write(fd, block.data(), block.size()) == static_cast<ssize_t>(kMiB);
    if (flush && fsync(fd) != 0) ok = false;
    return close(fd) == 0 && ok;
}

// When the copy last asked whether to go on (where Esc is looked at), and
// the longest stretch between two such asks.
struct LastStep {
    Clock::time_point at;
    double longestMs = 0;
    static bool Step(void* context, const CopyStatus&) {
        auto* last = static_cast<LastStep*>(context);
        const auto now = Clock::now();
        if (last->at != Clock::time_point{}) {
            const double ms = std::chrono::duration<double, std::milli>(now - last->at).count();
            last->longestMs = std::max(last->longestMs, ms);
        }
        last->at = now;
        return true;
    }
};

// From the copy's last progress step to its end, with the target there
// before, so that the copy replaces it; and the longest stretch between two
// steps, in any iteration.
void BM_CopyReplacing_WaitAfterLastStep(benchmark::State& state) {
    const std::string target = g_base + "/target.bin";
    const std::string source = HostToKalvo(g_source), kalvoTarget = HostToKalvo(target);
    double longestMs = 0;
    for (auto _ : state) {
        if (!WriteFile(target, 2, true)) state.SkipWithError("target not written");
        sync();
        LastStep last;
        CopyProgress hook{LastStep::Step, &last};
        const APIRET rc = DosCopy(source.c_str(), kalvoTarget.c_str(), DCPY_EXISTING, &hook);
        const auto end = Clock::now();
        if (rc != NO_ERROR) state.SkipWithError("copy failed");
        state.SetIterationTime(std::chrono::duration<double>(end - last.at).count());
        longestMs = std::max(longestMs, last.longestMs);
    }
    state.counters["longest_between_steps_ms"] = longestMs;
}

// The anchor: the whole file written to memory, then flushed at once.
void BM_FlushOfTheWholeFile(benchmark::State& state) {
    const std::string path = g_base + "/whole.bin";
    for (auto _ : state) {
        if (!WriteFile(path, 3, false)) state.SkipWithError("file not written");
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        const auto start = Clock::now();
        if (fd < 0 || fsync(fd) != 0) state.SkipWithError("flush failed");
        const auto end = Clock::now();
        close(fd);
        sync();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

BENCHMARK(BM_CopyReplacing_WaitAfterLastStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FlushOfTheWholeFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalvo-bench-copy-XXXXXX";
    if (!mkdtemp(templ.data())) {
        perror(templ.c_str());
        return 1;
    }
    g_base = templ;
    struct statfs fs {};
    if (statfs(g_base.c_str(), &fs) == 0 && fs.f_type == 0x01021994 /* tmpfs */)
        fprintf(stderr, "%s is in memory: no disk to wait for, the rows mean nothing\n", g_base.c_str());
    DrivesReset();
    g_source = g_base + "/source.bin";
    if (!WriteFile(g_source, 1, true)) {
        perror(g_source.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name : {"/source.bin", "/target.bin", "/whole.bin"}) unlink((g_base + name).c_str());
    rmdir(g_base.c_str());
    return 0;
}
