// Signal handling. Every signal whose default action ends the process runs
// OnEndingSignal below first, which is where work that must be done before
// such an end belongs (async-signal-safe calls only); then the signal's own
// default action ends the process as it would have without KALVO.
#include "platform/signals.h"

#include "platform/files.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

// Whether SIGTSTP was ignored when KALVO started (a shell without job
// control may leave it so): Ctrl+Z then never stops KALVO.
bool tstpIgnoredAtStart = false;

void OnEndingSignal(int sig) {
    TerminalRestoreOnSignal();
    RemoveCopyTemporary();
    signal(sig, SIG_DFL);
    // The handler runs with sig blocked: it is delivered, and ends the
    // process, as soon as the handler returns.
    raise(sig);
}

// The process group of a program KALVO waits for while it holds the
// terminal, 0 when none; and whether a stop was passed on to it.
std::atomic<pid_t> foregroundGroup{0};
std::atomic<bool> stopPassedOn{false};

void OnStop(int) {
    // The program that holds the terminal stops first and puts its terminal
    // modes back itself; KALVO follows once it has (RunAndWait), as a shell
    // stops with its foreground job.
    const pid_t group = foregroundGroup.load();
    if (group > 0 && kill(-group, SIGTSTP) == 0) {
        stopPassedOn.store(true);
        return;
    }
    TerminalStopRequested();
}
void OnContinue(int) { TerminalContinued(); }
void OnWinch(int) { TerminalResized(); }

void Install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

// Signals whose default action ends the process (with or without a core
// dump). A signal ignored at start stays ignored, as the starter asked.
constexpr int kEnding[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
                           SIGUSR1, SIGSEGV, SIGUSR2, SIGALRM, SIGTERM,   SIGSTKFLT, SIGXCPU, SIGXFSZ,
                           SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSYS};

bool IgnoredAtStart(int sig) {
    struct sigaction old {};
    return sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN;
}

}  // namespace

void InstallSignalHandlers() {
    for (int sig : kEnding) {
        if (!IgnoredAtStart(sig)) Install(sig, OnEndingSignal, SA_RESETHAND);
    }
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        if (!IgnoredAtStart(sig)) Install(sig, OnEndingSignal, SA_RESETHAND);
    }
    tstpIgnoredAtStart = IgnoredAtStart(SIGTSTP);
    if (!tstpIgnoredAtStart) Install(SIGTSTP, OnStop, SA_RESTART);
    Install(SIGCONT, OnContinue, SA_RESTART);
    Install(SIGWINCH, OnWinch, SA_RESTART);
    signal(SIGPIPE, SIG_IGN);
}

bool HasJobControl() {
    // A job-control shell puts each job in a process group of its own; in
    // the group of the session's leader (started by a terminal emulator or
    // tmux directly, or by a shell without job control) nobody would
    // continue a stopped KALVO.
    if (tstpIgnoredAtStart) return false;
    return getpgrp() != getsid(0);
}

// The whole job stops, as it does on the terminal's own suspend key.
void StopForShell() { kill(0, SIGTSTP); }

void SetForegroundGroup(pid_t group) {
    stopPassedOn.store(false);
    foregroundGroup.store(group);
}

bool TakeStopPassedOn() { return stopPassedOn.exchange(false); }
