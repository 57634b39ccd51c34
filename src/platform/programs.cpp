// Running programs in this terminal (waiting, with the terminal handed over
// and taken back) or detached (own session, reaped by init).
#include "platform/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console.h"
#include "platform/console_state.h"
#include "platform/signals.h"

namespace {

std::vector<char*> ArgvOf(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// What a freshly exec'd program should find: default signal handling and
// nothing blocked (KALVO ignores SIGPIPE and catches the ending signals).
void ResetSignals() {
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP) continue;
        signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

int NullFd(int flags) { return open("/dev/null", flags | O_CLOEXEC); }

// In the child after a failed exec: tell the parent why.
[[noreturn]] void ExecFailed(int pipeFd) {
    const int err = errno;
    (void)!write(pipeFd, &err, sizeof err);
    _exit(127);
}

// The errno of a failed exec, 0 when the program started.
int ReadExecError(int pipeFd) {
    int err = 0;
    ssize_t n;
    do {
        n = read(pipeFd, &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(pipeFd);
    return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

APIRET RcOfExecError(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: return ERROR_FILE_NOT_FOUND;
        case EACCES:
        case EPERM: return ERROR_ACCESS_DENIED;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        default: return ERROR_OPEN_FAILED;
    }
}

// Gives the terminal's foreground to a process group, ignoring the stop
// signal a background group would otherwise get for asking.
void Foreground(int tty, pid_t group) {
    if (tty < 0) return;
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &old);
    tcsetpgrp(tty, group);
    sigaction(SIGTTOU, &old, nullptr);
}

}  // namespace

APIRET RunAndWait(const std::vector<std::string>& argv, const RunOutput& output, int* status) {
    *status = 0;
    if (argv.empty()) return ERROR_INVALID_PARAMETER;
    const int tty = TerminalFd();
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) return ERROR_TOO_MANY_OPEN_FILES;
    std::vector<char*> args = ArgvOf(argv);

    ConsoleSuspend();
    if (!output.preface.empty()) WriteToTerminal(output.preface);
    const pid_t pid = fork();
    if (pid < 0) {
        close(errPipe[0]);
        close(errPipe[1]);
        ConsoleResume();
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (pid == 0) {
        close(errPipe[0]);
        setpgid(0, 0);
        Foreground(tty, getpid());
        ResetSignals();
        const int in = tty >= 0 ? tty : NullFd(O_RDONLY);
        const int out = output.file >= 0 ? output.file : (tty >= 0 ? tty : -1);
        if (in >= 0) dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execv(args[0], args.data());
        ExecFailed(errPipe[1]);
    }
    close(errPipe[1]);
    setpgid(pid, pid);
    Foreground(tty, pid);
    const int err = ReadExecError(errPipe[0]);

    SetForegroundGroup(pid);
    int st = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &st, WUNTRACED);
        if (r < 0 && errno == EINTR) continue;
        if (r == pid && WIFSTOPPED(st)) {
            if (TakeStopPassedOn()) {
                // A stop sent to KALVO, which the program took first: KALVO
                // stops too, with the terminal in the modes the program left,
                // and once continued gives it back and continues the program.
                Foreground(tty, getpgrp());
                raise(SIGSTOP);
                Foreground(tty, pid);
            }
            // Stopped by Ctrl+Z typed in the program: there is no job control
            // to come back from it here, so it goes on.
            kill(-pid, SIGCONT);
            continue;
        }
        break;
    }
    SetForegroundGroup(0);
    Foreground(tty, getpgrp());
    if (output.pauseAfter && err == 0) PauseForKey(tty);
    // Keys and mouse reports typed while the program ran were the program's:
    // none of them may become a command of KALVO's.
    if (tty >= 0) tcflush(tty, TCIFLUSH);
    ConsoleResume();
    if (err != 0) return RcOfExecError(err);
    *status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return NO_ERROR;
}

APIRET StartDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return ERROR_INVALID_PARAMETER;
    int errPipe[2];
    if (pipe2(errPipe, O_CLOEXEC) != 0) return ERROR_TOO_MANY_OPEN_FILES;
    std::vector<char*> args = ArgvOf(argv);
    const pid_t pid = fork();
    if (pid < 0) {
        close(errPipe[0]);
        close(errPipe[1]);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (pid == 0) {
        // The middle process ends at once, so init adopts and reaps the program.
        close(errPipe[0]);
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        ResetSignals();
        const int in = NullFd(O_RDONLY), out = NullFd(O_WRONLY);
        dup2(in, 0);
        dup2(out, 1);
        dup2(out, 2);
        execv(args[0], args.data());
        ExecFailed(errPipe[1]);
    }
    close(errPipe[1]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    const int err = ReadExecError(errPipe[0]);
    if (err != 0) return RcOfExecError(err);
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return ERROR_NOT_ENOUGH_MEMORY;
    return NO_ERROR;
}

APIRET DosQueryAppType(const char* program, uint32_t* flags) {
    *flags = 0;
    std::string host;
    std::vector<std::string> lead;
    if (!FindProgram(program, &host, &lead)) return ERROR_FILE_NOT_FOUND;
    *flags = 0x02;
    return NO_ERROR;
}

void WriteToTerminal(const std::string& text) {
    const int tty = TerminalFd();
    if (tty < 0) return;
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(tty, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}
