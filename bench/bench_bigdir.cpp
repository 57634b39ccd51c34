// Huge directories as the user meets them: KALVO started on a directory of
// 100,000 and of 1,000,000 empty files, timed until its first page has
// arrived in an 80 x 25 pseudo-terminal (and in the Linux view for 100,000), beside `LC_ALL=C ls -l` of the same
// directory through a pseudo-terminal of the same size (until its last line
// has arrived); and KALVO's peak memory per entry once every entry is read.
// The directories are made under $TMPDIR (or /tmp) at start and removed at
// the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pty_program.h"

namespace {

constexpr int kSizes[] = {100000, 1000000};

std::string g_base;
std::map<int, std::string> g_dirs;  // entries -> host directory
std::string g_kalvoBin;

std::string MakeDir(int n) {
    const std::string dir = g_base + "/d" + std::to_string(n);
    if (mkdir(dir.c_str(), 0755) != 0) {
        perror(dir.c_str());
        exit(1);
    }
    char name[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "/f%07d.txt", i);
        const int fd = open((dir + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            perror(name);
            exit(1);
        }
        close(fd);
    }
    return dir;
}

void RemoveDirs() {
    for (const auto& [n, dir] : g_dirs) {
        const std::string cmd = "rm -rf -- '" + dir + "'";
        if (system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
    rmdir(g_base.c_str());
}

// KALVO's status row is written in the same output as the rest of its
// first page.
void BM_kalvo(benchmark::State& state) {
    const std::string& dir = g_dirs.at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PtyRun run = RunInTerminal({g_kalvoBin, "."}, dir, "Page: 1 of ");
        if (!run.seen) state.SkipWithError("first page not seen");
        state.SetIterationTime(run.seconds);
    }
}

// The same in the Linux view (/U): owners, groups and modes on the first page.
void BM_kalvo_linux(benchmark::State& state) {
    const std::string& dir = g_dirs.at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PtyRun run = RunInTerminal({g_kalvoBin, "/U", "."}, dir, "Page: 1 of ");
        if (!run.seen) state.SkipWithError("first page not seen");
        state.SetIterationTime(run.seconds);
    }
}

void BM_ls_l(benchmark::State& state) {
    const std::string& dir = g_dirs.at(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const PtyRun run = RunInTerminal({"ls", "-l"}, dir, nullptr, {"LC_ALL=C"});
        if (!run.seen) state.SkipWithError("ls did not end");
        state.SetIterationTime(run.seconds);
    }
}

// Once KALVO has read every entry (it then uses no processor), the most it
// ever held.
void BM_kalvo_memory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    long peak = 0;
    for (auto _ : state) {
        const PtyRun run = RunInTerminal({g_kalvoBin, "."}, g_dirs.at(n), "Page: 1 of ", {}, true);
        if (!run.seen || run.peakKiB == 0) state.SkipWithError("no figure");
        peak = run.peakKiB;
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_KiB"] = static_cast<double>(peak);
    state.counters["bytes_per_entry"] = static_cast<double>(peak) * 1024.0 / n;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
}

BENCHMARK(BM_kalvo)->Apply(Sizes);
BENCHMARK(BM_kalvo_linux)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ls_l)->Apply(Sizes);
BENCHMARK(BM_kalvo_memory)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--kalvo=", 8) == 0) g_kalvoBin = argv[i] + 8;
    benchmark::Initialize(&argc, argv);
    if (g_kalvoBin.empty()) {
        // The program built beside this benchmark.
        char self[4096];
        const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
        const std::string me = len > 0 ? std::string(self, static_cast<size_t>(len)) : std::string();
        const std::string dir = me.substr(0, me.rfind('/'));
        g_kalvoBin = dir.substr(0, dir.rfind('/')) + "/kalvo";
    }
    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalvo-bench-bigdir-XXXXXX";
    if (!mkdtemp(templ.data())) {
        perror("mkdtemp");
        return 1;
    }
    g_base = templ;
    for (int n : kSizes) g_dirs[n] = MakeDir(n);
    // Both programs find the directories' entries in the kernel's caches.
    for (const auto& [n, dir] : g_dirs) RunInTerminal({"ls", "-l"}, dir, nullptr, {"LC_ALL=C"});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveDirs();
    return 0;
}
