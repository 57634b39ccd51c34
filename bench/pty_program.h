// Whole programs run in a fresh pseudo-terminal, timed from their start to
// a point of their output, for the benchmarks that set KALVO beside another
// program as the user sees both. Header-only: each benchmark is one program.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

struct PtyRun {
    bool seen = false;      // the marker arrived (or the program ended, without one)
    double seconds = 0;     // from the start to that moment
    long peakKiB = 0;       // the program's peak resident memory, when asked for
};

namespace ptyrun {

// CPU time the process has used so far, in clock ticks; -1 once it is gone.
inline long CpuTicks(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    char buf[1024];
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = '\0';
    const char* p = std::strrchr(buf, ')');
    if (!p) return -1;
    long utime = 0, stime = 0;
    // Fields after the command name: state is the 3rd, utime the 14th.
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime) != 2) return -1;
    return utime + stime;
}

inline long PeakKiB(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
    std::fclose(f);
    return kib;
}

}  // namespace ptyrun

// Keys to type into the program once a text has arrived in its output.
struct PtyTyping {
    const char* after = nullptr;
    const char* keys = nullptr;
};

// Runs args (found on PATH) from dir in a pseudo-terminal of cols x rows
// with TERM xterm-256color and the extra environment given, until marker
// has arrived in its output; with no marker, until the program has ended
// (every byte of its output read). With typing, its keys are typed once its
// text has arrived, and only what comes after them can show the marker.
// With settle, the program is then left alone until it has used no
// processor for 300 ms (its background work done) and its peak memory is
// read. The program is stopped at the end.
inline PtyRun RunInTerminal(const std::vector<std::string>& args, const std::string& dir, const char* marker,
                            const std::vector<std::string>& env = {}, bool settle = false, int cols = 80,
                            int rows = 25, PtyTyping typing = {}) {
    PtyRun run;
    int master = -1;
    struct winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return run;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("LESS");
        unsetenv("LESSOPEN");
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    std::string seen;
    char buf[65536];
    bool typed = typing.keys == nullptr;
    const size_t keep = std::max(marker ? std::strlen(marker) : 0, typed ? 0 : std::strlen(typing.after));
    const auto deadline = start + std::chrono::seconds(120);
    for (;;) {
        if (std::chrono::steady_clock::now() > deadline) break;
        struct pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0) continue;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) {
            // The program ended and closed the terminal.
            if (!marker) run.seen = true;
            break;
        }
        if (!marker && typed) continue;
        // Only the tail that could hold the start of a marker is kept.
        seen.append(buf, static_cast<size_t>(n));
        if (!typed) {
            if (seen.find(typing.after) != std::string::npos) {
                typed = write(master, typing.keys, std::strlen(typing.keys)) > 0;
                seen.clear();
            } else if (seen.size() > keep) {
                seen.erase(0, seen.size() - keep);
            }
            continue;
        }
        if (marker && seen.find(marker) != std::string::npos) {
            run.seen = true;
            break;
        }
        if (seen.size() > keep) seen.erase(0, seen.size() - keep);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (settle && run.seen) {
        long last = ptyrun::CpuTicks(pid);
        int still = 0;
        while (last >= 0 && still < 6) {
            // Keep the terminal drained so that the program never blocks on it.
            struct pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 50) > 0 && read(master, buf, sizeof buf) <= 0) break;
            const long now = ptyrun::CpuTicks(pid);
            still = now == last ? still + 1 : 0;
            last = now;
        }
        run.peakKiB = ptyrun::PeakKiB(pid);
    }
    kill(pid, SIGTERM);
    // Drain what the program writes while it ends, so that it never blocks.
    for (;;) {
        struct pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) break;
        if (read(master, buf, sizeof buf) <= 0) break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    return run;
}
