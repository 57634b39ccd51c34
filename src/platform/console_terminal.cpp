// The terminal back end: ncursesw on /dev/tty for output (it sends only the
// cells that changed), our own reader for keys and mouse reports, and the
// restore of the terminal on every way out, signals included.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include "platform/console_state.h"
#include "platform/keydecode.h"
#include "platform/sync.h"
#include "platform/terminal_bell.h"

namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr int kEscWaitMs = 60;

struct Terminal {
    int fd = -1;
    FILE* in = nullptr;
    FILE* out = nullptr;
    SCREEN* screen = nullptr;
    struct termios saved {};
    // Written by the exit paths, signal handlers included, so a plain buffer.
    char restoreSeq[256] = {};
    size_t restoreLen = 0;
    int wake[2] = {-1, -1};
    std::atomic<bool> active{false};
    std::atomic<bool> winch{false};
    // The reader parks while a child program owns the terminal or after the end.
    std::mutex parkLock;
    std::condition_variable parkCv;
    bool parkRequest = false;
    bool parked = false;
    bool mouse = false;
    bool colors16 = false;
    bool colors8 = false;
    bool pairReady[257] = {};
};

Terminal& Term() {
    static Terminal* t = new Terminal();
    return *t;
}

void WriteAll(int fd, const char* data, size_t len) {
    while (len > 0) {
        const ssize_t n = write(fd, data, len);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        data += n;
        len -= static_cast<size_t>(n);
    }
}

void AppendCap(Terminal& t, const char* cap) {
    char* s = tigetstr(const_cast<char*>(cap));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
    const size_t n = std::strlen(s);
    if (t.restoreLen + n >= sizeof t.restoreSeq) return;
    std::memcpy(t.restoreSeq + t.restoreLen, s, n);
    t.restoreLen += n;
}

// The async-signal-safe restore: fixed bytes and the saved terminal modes.
void RestoreRaw() {
    Terminal& t = Term();
    if (!t.active.exchange(false)) return;
    WriteAll(t.fd, t.restoreSeq, t.restoreLen);
    tcsetattr(t.fd, TCSANOW, &t.saved);
}

void OnEndSignal(int sig) {
    RestoreRaw();
    signal(sig, SIG_DFL);
    raise(sig);
}

void OnWinch(int) {
    Terminal& t = Term();
    t.winch.store(true);
    const char b = 'w';
    if (t.wake[1] >= 0) (void)!write(t.wake[1], &b, 1);
}

void InstallHandlers() {
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_handler = OnEndSignal;
    sa.sa_flags = SA_RESETHAND;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        sigaction(sig, &sa, nullptr);
    }
    sa.sa_handler = OnWinch;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

// PC colour order to the terminal's (ANSI) order.
short AnsiColour(int pc) {
    static const short map[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return static_cast<short>(map[pc & 7] + ((pc & 8) ? 8 : 0));
}

// Curses attributes and colour pair of a PC attribute byte.
attr_t Attributes(Terminal& t, uint8_t attr, short* pair) {
    const int fg = attr & 15, bg = attr >> 4;
    *pair = 0;
    if (t.colors16) {
        *pair = static_cast<short>(1 + bg * 16 + fg);
        if (!t.pairReady[*pair]) {
            init_pair(*pair, AnsiColour(fg), AnsiColour(bg));
            t.pairReady[*pair] = true;
        }
        return A_NORMAL;
    }
    if (t.colors8) {
        *pair = static_cast<short>(1 + (bg & 7) * 8 + (fg & 7));
        if (!t.pairReady[*pair]) {
            init_pair(*pair, AnsiColour(fg & 7), AnsiColour(bg & 7));
            t.pairReady[*pair] = true;
        }
        return (fg & 8) ? A_BOLD : A_NORMAL;
    }
    return (bg & 7) ? A_REVERSE : A_NORMAL;
}

void PlaceCursor(ConsoleState& c) {
    Terminal& t = Term();
    if (!t.active) return;
    const bool hidden = c.curType.attr == 0xFFFF;
    curs_set(hidden ? 0 : 1);
    if (!hidden) move(c.curRow, c.curCol);
}

void QueueDecoded(const std::vector<DecodedInput>& events) {
    for (const DecodedInput& d : events) {
        if (d.kind == DecodedInput::Key) {
            ConsolePushKey(d.key);
        } else {
            ConsolePushMouse(d.mouse);
        }
    }
}

void HandleResize() {
    Terminal& t = Term();
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    ConsoleState& c = Console();
    {
        std::lock_guard lock(c.lock);
        if (!t.active) return;
        resize_term(ws.ws_row, ws.ws_col);
        ConsoleSetSize(ws.ws_col, ws.ws_row);
        erase();
        refresh();
    }
    KBDKEYINFO k{};
    k.chScan = kScanResize;
    k.fbStatus = 0x40 | KBD_EXTENDED;
    k.time = NowMs();
    ConsolePushKey(k);
}

// Reads the terminal, decodes, queues; parks on request.
void ReaderLoop() {
    Terminal& t = Term();
    std::string pending;
    std::vector<DecodedInput> events;
    char buf[4096];
    for (;;) {
        {
            std::unique_lock lock(t.parkLock);
            if (t.parkRequest) {
                t.parked = true;
                t.parkCv.notify_all();
                t.parkCv.wait(lock, [&] { return !t.parkRequest; });
                t.parked = false;
                pending.clear();
            }
        }
        struct pollfd fds[2] = {{t.fd, POLLIN, 0}, {t.wake[0], POLLIN, 0}};
        const int n = poll(fds, 2, pending.empty() ? -1 : kEscWaitMs);
        if (n < 0 && errno != EINTR) return;
        if (t.winch.exchange(false)) HandleResize();
        if (n > 0 && (fds[1].revents & POLLIN)) {
            while (read(t.wake[0], buf, sizeof buf) > 0) {
            }
        }
        events.clear();
        if (n == 0) {
            DecodeInput(pending, true, NowMs(), events);
        } else if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = read(t.fd, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                return;  // the terminal went away; the hang-up signal ends us
            }
            pending.append(buf, static_cast<size_t>(got));
            DecodeInput(pending, false, NowMs(), events);
        }
        QueueDecoded(events);
    }
}

void Park(bool on) {
    Terminal& t = Term();
    std::unique_lock lock(t.parkLock);
    t.parkRequest = on;
    if (on) {
        const char b = 'p';
        if (t.wake[1] >= 0) (void)!write(t.wake[1], &b, 1);
        t.parkCv.wait_for(lock, std::chrono::seconds(2), [&] { return t.parked; });
    } else {
        t.parkCv.notify_all();
    }
}

bool TerminalHasMouse() {
    const char* term = std::getenv("TERM");
    char* kmous = tigetstr(const_cast<char*>("kmous"));
    if (kmous != nullptr && kmous != reinterpret_cast<char*>(-1) && *kmous) return true;
    if (term == nullptr) return false;
    for (const char* prefix : {"xterm", "screen", "tmux", "rxvt", "alacritty", "kitty", "foot", "wezterm", "st-",
                               "vte", "gnome", "konsole", "putty"}) {
        if (std::strncmp(term, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

void EnterProgramMode(Terminal& t) {
    if (t.mouse) {
        fflush(t.out);
        WriteAll(t.fd, kMouseOn, sizeof kMouseOn - 1);
    }
}

}  // namespace

bool ConsoleOpenTerminal(std::string* error) {
    Terminal& t = Term();
    ConsoleState& c = Console();
    t.fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (t.fd < 0) {
        *error = std::string("KALVO needs a terminal, and /dev/tty cannot be opened: ") + std::strerror(errno);
        return false;
    }
    if (tcgetattr(t.fd, &t.saved) != 0) {
        *error = "KALVO needs a terminal, and /dev/tty is not one";
        return false;
    }
    // The glyphs go out as UTF-8 whatever the locale's own character set is.
    if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    t.out = fdopen(dup(t.fd), "w");
    t.in = fdopen(dup(t.fd), "r");
    if (t.out == nullptr || t.in == nullptr) {
        *error = "KALVO cannot open the terminal for output";
        return false;
    }
    const char* term = std::getenv("TERM");
    t.screen = newterm(term && *term ? term : "xterm", t.out, t.in);
    if (t.screen == nullptr) {
        *error = std::string("KALVO does not know the terminal type \"") + (term ? term : "") +
                 "\"; set TERM to a type this system knows (for example xterm)";
        return false;
    }
    if (pipe2(t.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = "KALVO cannot create its input pipe";
        return false;
    }
    std::lock_guard lock(c.lock);
    set_term(t.screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    if (has_colors()) {
        start_color();
        t.colors16 = COLORS >= 16 && COLOR_PAIRS >= 257;
        t.colors8 = !t.colors16 && COLORS >= 8 && COLOR_PAIRS >= 65;
    }
    t.mouse = TerminalHasMouse();
    t.restoreLen = 0;
    std::memcpy(t.restoreSeq, kMouseOff, sizeof kMouseOff - 1);
    t.restoreLen = sizeof kMouseOff - 1;
    AppendCap(t, "sgr0");
    AppendCap(t, "cnorm");
    AppendCap(t, "rmcup");

    int rows = 0, cols = 0;
    getmaxyx(stdscr, rows, cols);
    c.open = true;
    c.headless = false;
    c.curType = VIOCURSORINFO{};
    ConsoleSetSize(static_cast<uint16_t>(cols), static_cast<uint16_t>(rows));
    {
        std::lock_guard input(c.inputLock);
        c.mouseAvailable = t.mouse;
    }
    t.active = true;
    InstallHandlers();
    std::atexit(ConsoleRestore);
    erase();
    refresh();
    EnterProgramMode(t);
    std::thread(ReaderLoop).detach();
    return true;
}

void ConsoleRestore() {
    ConsoleState& c = Console();
    if (c.headless) return;
    Terminal& t = Term();
    if (!t.active) return;
    Park(true);
    std::lock_guard lock(c.lock);
    if (!t.active) return;
    fflush(t.out);
    WriteAll(t.fd, kMouseOff, sizeof kMouseOff - 1);
    curs_set(1);
    endwin();
    fflush(t.out);
    RestoreRaw();
}

void ConsoleSuspend() {
    ConsoleState& c = Console();
    if (c.headless) return;
    Terminal& t = Term();
    Park(true);
    std::lock_guard lock(c.lock);
    fflush(t.out);
    WriteAll(t.fd, kMouseOff, sizeof kMouseOff - 1);
    endwin();
    fflush(t.out);
    tcsetattr(t.fd, TCSANOW, &t.saved);
}

void ConsoleResume() {
    ConsoleState& c = Console();
    if (c.headless) return;
    Terminal& t = Term();
    {
        std::lock_guard lock(c.lock);
        reset_prog_mode();
        clearok(curscr, TRUE);
        refresh();
        EnterProgramMode(t);
        TerminalShow(0, static_cast<uint32_t>(c.cols) * c.rows);
    }
    Park(false);
    // The child may have left the terminal another size.
    t.winch.store(true);
    const char b = 'r';
    (void)!write(t.wake[1], &b, 1);
}

void TerminalShow(uint32_t firstCell, uint32_t cellCount) {
    Terminal& t = Term();
    ConsoleState& c = Console();
    if (!t.active) return;
    for (uint32_t i = firstCell; i < firstCell + cellCount; ++i) {
        const Cell& cell = c.lvb[i];
        short pair = 0;
        const attr_t a = Attributes(t, cell.attr, &pair);
        wchar_t text[2] = {static_cast<wchar_t>(cell.ch < 256 ? Cp437Glyph(static_cast<uint8_t>(cell.ch)) : cell.ch),
                           0};
        cchar_t cc;
        setcchar(&cc, text, a, pair, nullptr);
        mvadd_wch(static_cast<int>(i / c.cols), static_cast<int>(i % c.cols), &cc);
    }
    PlaceCursor(c);
    refresh();
}

void TerminalShowCursor() {
    Terminal& t = Term();
    if (!t.active) return;
    PlaceCursor(Console());
    refresh();
}

bool TerminalFits(uint16_t cols, uint16_t rows) {
    Terminal& t = Term();
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) != 0) return false;
    return cols <= ws.ws_col && rows <= ws.ws_row;
}

int TerminalFd() { return Console().headless ? -1 : Term().fd; }

void TerminalClear() {
    if (Term().active) erase();
}

void TerminalBell() {
    ConsoleState& c = Console();
    if (c.headless) return;
    std::lock_guard lock(c.lock);
    if (Term().active) beep();
}
