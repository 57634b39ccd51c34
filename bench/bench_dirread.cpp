// Reading and sorting (keys "kfe", every entry's fields read) directories of 1,000, 10,000 and 100,000
// entries, against `ls -l` (LC_ALL=C, output to /dev/null) listing the same
// directories in the same run. The directories are made under /tmp (or
// $TMPDIR) at start and removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/entryinfo.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/readdir.h"
#include "dirmodel/sort.h"
#include "dirscreen/dirscreen.h"
#include "platform/console.h"
#include "platform/drives.h"

extern char** environ;

namespace {

constexpr int kSizes[] = {1000, 10000, 100000};

std::string g_base;                      // host directory holding the fixtures
std::map<int, std::string> g_fixtures;   // entries -> host directory

// A directory of n entries: one in twenty a sub-directory, the files with a
// mix of extensions and none, as a source tree or a download folder has.
std::string MakeFixture(int n) {
    std::string dir = g_base + "/d" + std::to_string(n);
    if (mkdir(dir.c_str(), 0755) != 0) {
        perror(dir.c_str());
        exit(1);
    }
    static const char* const kExt[] = {".txt", ".cpp", ".h", "", ".o", ".log", ".TXT", ".tar.gz"};
    char name[64];
    for (int i = 0; i < n; ++i) {
        // Names in a scrambled order, so that creation order says nothing.
        const int k = static_cast<int>((static_cast<long long>(i) * 7919) % n);
        if (k % 20 == 0) {
            snprintf(name, sizeof name, "/Dir%06d", k);
            if (mkdir((dir + name).c_str(), 0755) != 0) perror(name);
            continue;
        }
        snprintf(name, sizeof name, "/file%06d%s", k, kExt[k % 8]);
        int fd = open((dir + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0) {
            perror(name);
            exit(1);
        }
        close(fd);
    }
    return dir;
}

void RemoveFixtures() {
    for (const auto& [n, dir] : g_fixtures) {
        std::string cmd = "rm -rf -- '" + dir + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", dir.c_str());
    }
    rmdir(g_base.c_str());
}

void ShowHostDirectory(const std::string& host) {
    const std::string kalvo = HostToKalvo(host);
    CopyText(CurrentPath.drive, sizeof CurrentPath.drive, kalvo.substr(0, 2));
    CopyText(CurrentPath.dir, sizeof CurrentPath.dir, kalvo.substr(2));
}

void ReadAndSort(benchmark::State& state, const char* keys) {
    const int n = static_cast<int>(state.range(0));
    ShowHostDirectory(g_fixtures.at(n));
    CopyText(Settings.SortKeys, sizeof Settings.SortKeys, keys);
    DirList.columns = 2;
    for (auto _ : state) {
        FreeDirList();
        DirList.cursor = 1;
        if (ReadDirList() != 0) {
            state.SkipWithError(MessageText);
            break;
        }
        // Every entry's fields, as ls -l reads them (a large directory's
        // are otherwise read once its first page is out).
        SettleAllEntries();
        benchmark::DoNotOptimize(DirList.tail);
    }
    if (DirList.count < n) state.SkipWithError("entries missing");
    FreeDirList();
    state.SetComplexityN(n);
}

void BM_ReadDirectory_kfe(benchmark::State& state) { ReadAndSort(state, "kfe"); }
void BM_ReadDirectory_unsorted(benchmark::State& state) { ReadAndSort(state, ""); }

// The sort alone, each time on the list in the file system's order.
void BM_SortDirList_kfe(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ShowHostDirectory(g_fixtures.at(n));
    Settings.SortKeys[0] = '\0';
    DirList.columns = 2;
    FreeDirList();
    if (ReadDirList() != 0) {
        state.SkipWithError(MessageText);
        return;
    }
    std::vector<DirEntry*> unsorted;
    for (DirEntry* e = DirList.head; e; e = e->next) unsorted.push_back(e);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < unsorted.size(); ++i) {
            DirEntry* e = unsorted[i];
            e->index = static_cast<int32_t>(i + 1);
            e->prev = i > 0 ? unsorted[i - 1] : nullptr;
            e->next = i + 1 < unsorted.size() ? unsorted[i + 1] : nullptr;
        }
        DirList.head = unsorted.front();
        DirList.tail = unsorted.back();
        DirList.pageTop = DirList.head;
        state.ResumeTiming();
        SortDirList("kfe");
    }
    FreeDirList();
    state.SetComplexityN(n);
}

void BM_ls_l(benchmark::State& state) {
    const std::string& dir = g_fixtures.at(static_cast<int>(state.range(0)));
    std::vector<std::string> env = {"LC_ALL=C"};
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "LC_", 3) != 0 && strncmp(*e, "LANG", 4) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char arg0[] = "ls", arg1[] = "-l";
    std::string target = dir;
    char* argv[] = {arg0, arg1, target.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("ls could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ls failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n : kSizes) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_ReadDirectory_kfe)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ls_l)->Apply(Sizes)->Complexity(benchmark::oNLogN);
BENCHMARK(BM_ReadDirectory_unsorted)->Apply(Sizes)->Complexity(benchmark::oN);
BENCHMARK(BM_SortDirList_kfe)->Apply(Sizes)->Complexity(benchmark::oNLogN);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalvo-bench-XXXXXX";
    if (!mkdtemp(templ.data())) {
        perror("mkdtemp");
        return 1;
    }
    g_base = templ;
    for (int n : kSizes) g_fixtures[n] = MakeFixture(n);

    // The sort's message goes to an in-memory screen.
    ConsoleOpenHeadless(80, 25);
    SetGeometry(80, 25);
    AttachLvb();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveFixtures();
    return 0;
}
