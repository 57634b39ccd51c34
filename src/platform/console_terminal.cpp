// The terminal back end: the terminal's description from terminfo, our own
// output (the whole change of a screen in one write), our own reader for
// keys and mouse reports, and the restore of the terminal on every way out,
// signals included.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

// terminfo only; its names (lines, columns, ...) are macros, so it comes last.
#include <term.h>

#include "platform/console_state.h"
#include "platform/files.h"
#include "platform/keydecode.h"
#include "platform/signals.h"
#include "platform/sync.h"
#include "platform/terminal_bell.h"
#include "platform/terminal_render.h"

namespace {

constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// Bracketed paste: the terminal marks pasted text, so that a paste reaches
// the screens as text and never as the commands its letters stand for.
constexpr char kPasteOn[] = "\x1b[?2004h";
constexpr char kPasteOff[] = "\x1b[?2004l";
constexpr int kEscWaitMs = 60;
constexpr int kStopGraceMs = 50;
// How long written cells may wait for the rest of their batch: short enough
// that a progress message before a long copy shows at once to the eye, long
// enough that a whole page goes out in one write.
constexpr int kFlushDelayMs = 8;

struct Terminal {
    int fd = -1;
    struct termios saved {};
    struct termios raw {};
    // Written by the exit paths, signal handlers included, so a plain buffer.
    char restoreSeq[256] = {};
    size_t restoreLen = 0;
    // Alternate screen, no automatic margins, plain attributes, erased.
    std::string enterSeq;
    std::string leaveSeq;  // back from the alternate screen; empty without one
    std::string bellSeq;
    std::string cup;
    TermCaps caps;
    // A terminal without colours: the sequences that make up its attributes.
    bool mono = false;
    std::string sgr0, rev, bold;
    int wake[2] = {-1, -1};
    std::atomic<bool> active{false};
    // The terminal is in KALVO's mode (raw, alternate screen, mouse on):
    // cleared by whoever puts it back first, a signal handler included.
    std::atomic<bool> owned{false};
    std::atomic<bool> winch{false};
    // Set by the stop and continue handlers, acted on by the reader.
    std::atomic<bool> stopRequest{false};
    std::atomic<bool> continued{false};
    // Without an alternate screen the screen is erased at the end and the
    // cursor left on the terminal's last row; the move follows its size.
    char lastRowSeq[64] = {};
    std::atomic<size_t> lastRowLen{0};
    // The reader parks while a child program owns the terminal or after the end.
    std::mutex parkLock;
    std::condition_variable parkCv;
    bool parkRequest = false;
    bool parked = false;
    bool mouse = false;
    // Under the console lock: what the terminal shows, whether the buffer
    // holds changes not sent yet, and whether a child owns the terminal.
    TermScreen screen;
    std::string out;
    bool dirty = false;
    bool suspended = false;
    // The late flush, made by the reader: the time it is due (MonoMs), or 0
    // while no batch waits.
    std::atomic<uint64_t> flushDue{0};
};

// Milliseconds that never wrap, for the reader's deadlines.
uint64_t MonoMs() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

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

void WriteAll(int fd, const std::string& s) { WriteAll(fd, s.data(), s.size()); }

// A capability's string, without the delays it asks for (those that depend
// on parameters go once the parameters are in, in Param and the moves).
std::string Cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return std::string();
    return WithoutPadding(s);
}

std::string Param(const std::string& cap, int a, int b = 0) {
    if (cap.empty()) return cap;
    const char* s = tiparm(cap.c_str(), a, b);
    return s ? WithoutPadding(s) : std::string();
}

void AppendRestore(Terminal& t, const std::string& s) {
    if (t.restoreLen + s.size() >= sizeof t.restoreSeq) return;
    std::memcpy(t.restoreSeq + t.restoreLen, s.data(), s.size());
    t.restoreLen += s.size();
}

void MoveWithCup(std::string* out, int row, int col) {
    const char* s = tiparm(Term().cup.c_str(), row, col);
    if (s) *out += WithoutPadding(s);
}

// The move of nearly every terminal, without the interpreter.
// PC colour order to the terminal's (ANSI) order.
int AnsiColour(int pc) {
    static const int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return map[pc & 7] + ((pc & 8) ? 8 : 0);
}

// Without colours, the screens' plain text shows in normal video and every
// other attribute (frame rows, light bar, boxes, prompts) in reverse, so
// that the light bar stands out; a bright background (the marks) is bold
// as well.
void SetMonoAttributes(Terminal& t, uint8_t plain) {
    for (int a = 0; a < 256; ++a) {
        std::string& seq = t.caps.attr[a];
        seq = t.sgr0;
        if (a == plain) continue;
        seq += t.rev;
        if (a & 0x80) seq += t.bold;
    }
}

// Reads the terminal's description: the sequences of every attribute byte
// in 16 colours, the nearest of 8 (bright as bold), or reverse video.
void ReadCapabilities(Terminal& t) {
    t.cup = Cap("cup");
    t.bellSeq = Cap("bel");
    if (t.bellSeq.empty()) t.bellSeq = "\a";
    TermCaps& caps = t.caps;
    caps.moveTo = t.cup == "\x1b[%i%p1%d;%p2%dH" ? AppendAnsiMove : MoveWithCup;
    caps.clear = Cap("clear");
    if (caps.clear.empty()) caps.clear = Param(t.cup, 0, 0) + Cap("ed");
    caps.hideCursor = Cap("civis");
    caps.showCursor = Cap("cnorm");
    const std::string sgr0 = Cap("sgr0");
    const std::string setaf = Cap("setaf"), setab = Cap("setab");
    const std::string bold = Cap("bold"), rev = Cap("rev");
    const int colours = tigetnum(const_cast<char*>("colors"));
    const bool has16 = colours >= 16 && !setaf.empty() && !setab.empty();
    const bool has8 = !has16 && colours >= 8 && !setaf.empty() && !setab.empty();
    // Each colour's sequence once; the 256 attributes are made of them.
    std::string fgSeq[16], bgSeq[16];
    if (has16 || has8) {
        for (int i = 0; i < (has16 ? 16 : 8); ++i) {
            fgSeq[i] = Param(setaf, AnsiColour(i));
            bgSeq[i] = Param(setab, AnsiColour(i));
        }
    }
    for (int a = 0; a < 256; ++a) {
        const int fg = a & 15, bg = a >> 4;
        std::string& seq = caps.attr[a];
        if (has16) {
            // Both colours set every time: nothing else is ever switched on.
            seq = fgSeq[fg] + bgSeq[bg];
        } else if (has8) {
            seq = sgr0 + ((fg & 8) ? bold : std::string()) + fgSeq[fg & 7] + bgSeq[bg & 7];
        }
    }
    t.mono = !has16 && !has8;
    t.sgr0 = sgr0;
    t.rev = rev;
    t.bold = bold;
    if (t.mono) SetMonoAttributes(t, 0x07);
    const std::string rmam = Cap("rmam");
    // Without a way to turn the margins off, a terminal that wraps at once
    // would scroll when its bottom-right cell is written.
    caps.skipLastCell = rmam.empty() && tigetflag(const_cast<char*>("am")) == 1 &&
                        tigetflag(const_cast<char*>("xenl")) != 1;
    t.enterSeq = Cap("smcup") + rmam + sgr0 + caps.clear;
    t.leaveSeq = Cap("rmcup");
    if (t.leaveSeq.empty()) t.leaveSeq = sgr0 + caps.clear;
    t.restoreLen = 0;
    AppendRestore(t, std::string(kMouseOff, sizeof kMouseOff - 1));
    AppendRestore(t, std::string(kPasteOff, sizeof kPasteOff - 1));
    AppendRestore(t, sgr0);
    AppendRestore(t, caps.showCursor);
    AppendRestore(t, Cap("smam"));
    AppendRestore(t, t.leaveSeq);
}

// Where the cursor goes at the end on a terminal without an alternate
// screen: the first column of its last row.
void NoteLastRow(Terminal& t, int rows) {
    if (!Cap("rmcup").empty()) return;
    std::string move;
    t.caps.moveTo(&move, rows - 1, 0);
    t.lastRowLen.store(0);
    if (move.size() >= sizeof t.lastRowSeq) return;
    std::memcpy(t.lastRowSeq, move.data(), move.size());
    t.lastRowLen.store(move.size());
}

// Puts the terminal back: fixed bytes and the saved terminal modes, nothing
// that allocates or locks, so that signal handlers can call it too. Only the
// caller that clears owned writes. A KALVO in the background (its terminal
// taken by a job-control shell) would be stopped by the write and the mode
// change: the stop is ignored for the moment it takes.
void LeaveProgramMode(Terminal& t, bool fromSignal) {
    if (!t.owned.exchange(false)) return;
    struct sigaction ignore {}, old {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &old);
    if (fromSignal) {
        // The signal may have cut a write in the middle of a sequence: CAN
        // ends it, and a full output queue must not hold the end up.
        const int flags = fcntl(t.fd, F_GETFL);
        if (flags >= 0) fcntl(t.fd, F_SETFL, flags | O_NONBLOCK);
        WriteAll(t.fd, "\x18", 1);
    }
    WriteAll(t.fd, t.restoreSeq, t.restoreLen);
    WriteAll(t.fd, t.lastRowSeq, t.lastRowLen.load());
    tcsetattr(t.fd, TCSANOW, &t.saved);
    sigaction(SIGTTOU, &old, nullptr);
}

void WakeReader(char why) {
    Terminal& t = Term();
    if (t.wake[1] >= 0) (void)!write(t.wake[1], &why, 1);
}

// The terminal's size: the kernel's word, else the environment's, else the
// description's, else 80 x 24.
void TerminalSize(int fd, int* rows, int* cols) {
    struct winsize ws {};
    if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        *rows = ws.ws_row;
        *cols = ws.ws_col;
        return;
    }
    const char* l = std::getenv("LINES");
    const char* c = std::getenv("COLUMNS");
    *rows = l ? std::atoi(l) : 0;
    *cols = c ? std::atoi(c) : 0;
    if (*rows <= 0) *rows = tigetnum(const_cast<char*>("lines"));
    if (*cols <= 0) *cols = tigetnum(const_cast<char*>("cols"));
    if (*rows <= 0) *rows = 24;
    if (*cols <= 0) *cols = 80;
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

// Called with the console lock held.
void MarkDirty(Terminal& t) {
    if (t.dirty) return;
    t.dirty = true;
    uint64_t idle = 0;
    if (t.flushDue.compare_exchange_strong(idle, MonoMs() + kFlushDelayMs)) {
        const char b = 'f';
        if (t.wake[1] >= 0) (void)!write(t.wake[1], &b, 1);
    }
}

// How long the reader may wait: until the lone Esc counts as a key, until
// the batch is due, or for ever.
int PollTimeout(const Terminal& t, bool escPending, uint64_t escDue) {
    const uint64_t now = MonoMs();
    int timeout = -1;
    if (escPending) timeout = escDue > now ? static_cast<int>(escDue - now) : 0;
    const uint64_t due = t.flushDue.load();
    if (due != 0) {
        const int left = due > now ? static_cast<int>(due - now) : 0;
        if (timeout < 0 || left < timeout) timeout = left;
    }
    return timeout;
}

void HandleResize() {
    Terminal& t = Term();
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return;
    ConsoleState& c = Console();
    {
        std::lock_guard lock(c.lock);
        if (!t.active) return;
        NoteLastRow(t, ws.ws_row);
        ConsoleSetSize(std::min<uint16_t>(ws.ws_col, kMaxCols), std::min<uint16_t>(ws.ws_row, kMaxRows));
        ForgetTermScreen(&t.screen, c.cols, c.rows, true);
        MarkDirty(t);
    }
    KBDKEYINFO k{};
    k.chScan = kScanResize;
    k.fbStatus = 0x40 | KBD_EXTENDED;
    k.time = NowMs();
    ConsolePushKey(k);
}

void EnterProgramMode(Terminal& t);

// Whether the terminal's size differs from the screen's.
bool SizeChanged() {
    Terminal& t = Term();
    ConsoleState& c = Console();
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) != 0) return true;
    std::lock_guard lock(c.lock);
    return ws.ws_col != c.cols || ws.ws_row != c.rows;
}

// A stop signal: the terminal goes back to the shell as at the end, then
// the whole process stops. Continuing it takes the terminal back (TakeBack).
void StopNow() {
    Terminal& t = Term();
    {
        std::lock_guard lock(Console().lock);
        if (t.active && !t.suspended) LeaveProgramMode(t, false);
    }
    // A continue that came while the terminal was handed back has cancelled
    // the stop: stopping now would stop KALVO after it was told to go on.
    if (t.stopRequest.exchange(false)) raise(SIGSTOP);
}

// After a stop: raw mode and the alternate screen again, everything drawn
// anew, and the size looked at, as it may have changed meanwhile.
void TakeBack() {
    Terminal& t = Term();
    {
        std::lock_guard lock(Console().lock);
        if (!t.active || t.suspended) return;
        EnterProgramMode(t);
        t.dirty = false;
        MarkDirty(t);
    }
    // Every cell is sent anew; the page is built again only when the size
    // changed while KALVO was stopped.
    if (SizeChanged()) t.winch.store(true);
}

// Reads the terminal, decodes, queues, sends batches that are due; parks
// on request.
void ReaderLoop() {
    Terminal& t = Term();
    std::string pending;
    DecodeState decoding;
    uint64_t escDue = 0;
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
                decoding = DecodeState{};
            }
        }
        struct pollfd fds[2] = {{t.fd, POLLIN, 0}, {t.wake[0], POLLIN, 0}};
        const int n = poll(fds, 2, PollTimeout(t, !pending.empty(), escDue));
        if (n < 0 && errno != EINTR) return;
        // Drained before the flags are read: a wake that comes later is
        // then still in the pipe for the next poll.
        if (n > 0 && (fds[1].revents & POLLIN)) {
            while (read(t.wake[0], buf, sizeof buf) > 0) {
            }
        }
        if (t.stopRequest.load()) {
            // A continue sent right behind the stop (kill -TSTP, kill -CONT)
            // cancels it; it is given a moment to come before the terminal
            // is handed back.
            for (int waited = 0; waited < kStopGraceMs && t.stopRequest.load(); ++waited) usleep(1000);
            if (t.stopRequest.load()) StopNow();
        }
        if (t.continued.exchange(false)) TakeBack();
        if (t.winch.exchange(false)) HandleResize();
        const uint64_t due = t.flushDue.load();
        if (due != 0 && MonoMs() >= due) {
            t.flushDue.store(0);
            ConsoleFlush();
        }
        events.clear();
        if (n == 0) {
            if (!pending.empty() && MonoMs() >= escDue) DecodeInput(pending, true, NowMs(), events, decoding);
        } else if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = read(t.fd, buf, sizeof buf);
            if (got <= 0) {
                if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
                return;  // the terminal went away; the hang-up signal ends us
            }
            pending.append(buf, static_cast<size_t>(got));
            escDue = MonoMs() + kEscWaitMs;
            DecodeInput(pending, false, NowMs(), events, decoding);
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
    if (!Cap("kmous").empty()) return true;
    if (term == nullptr) return false;
    for (const char* prefix : {"xterm", "screen", "tmux", "rxvt", "alacritty", "kitty", "foot", "wezterm", "st-",
                               "vte", "gnome", "konsole", "putty"}) {
        if (std::strncmp(term, prefix, std::strlen(prefix)) == 0) return true;
    }
    return false;
}

// Raw mode, the alternate screen erased, mouse reports on; what the
// terminal shows is unknown until the next flush paints it all.
void EnterProgramMode(Terminal& t) {
    ConsoleState& c = Console();
    tcsetattr(t.fd, TCSANOW, &t.raw);
    std::string seq = t.enterSeq;
    if (t.mouse) seq.append(kMouseOn, sizeof kMouseOn - 1);
    seq.append(kPasteOn, sizeof kPasteOn - 1);
    WriteAll(t.fd, seq);
    ForgetTermScreen(&t.screen, c.cols, c.rows, false);
    t.owned.store(true);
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
    const char* term = std::getenv("TERM");
    int status = 0;
    if (setupterm(term && *term ? term : "xterm", t.fd, &status) != 0) {
        *error = std::string("KALVO does not know the terminal type \"") + (term ? term : "") +
                 "\"; set TERM to a type this system knows (for example xterm)";
        return false;
    }
    ReadCapabilities(t);
    if (t.cup.empty()) {
        *error = std::string("KALVO cannot place the cursor on a terminal of type \"") + (term ? term : "") + "\"";
        return false;
    }
    if (pipe2(t.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = "KALVO cannot create its input pipe";
        return false;
    }
    // Every key as it comes, no echo, no signals from keys, no flow control;
    // output is left as it was (we never send a line feed).
    t.raw = t.saved;
    t.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    t.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.raw.c_cflag = (t.raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    t.raw.c_cc[VMIN] = 1;
    t.raw.c_cc[VTIME] = 0;
    t.mouse = TerminalHasMouse();

    std::lock_guard lock(c.lock);
    int rows = 0, cols = 0;
    TerminalSize(t.fd, &rows, &cols);
    NoteLastRow(t, rows);
    c.open = true;
    c.headless = false;
    c.curType = VIOCURSORINFO{};
    ConsoleSetSize(static_cast<uint16_t>(std::min(cols, static_cast<int>(kMaxCols))),
                   static_cast<uint16_t>(std::min(rows, static_cast<int>(kMaxRows))));
    {
        std::lock_guard input(c.inputLock);
        c.mouseAvailable = t.mouse;
    }
    t.active = true;
    InstallSignalHandlers();
    std::atexit(ConsoleRestore);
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
    t.active = false;
    LeaveProgramMode(t, false);
}

void ConsoleSuspend() {
    ConsoleState& c = Console();
    if (c.headless) return;
    Terminal& t = Term();
    Park(true);
    std::lock_guard lock(c.lock);
    t.suspended = true;
    LeaveProgramMode(t, false);
}

void ConsoleResume() {
    ConsoleState& c = Console();
    if (c.headless) return;
    Terminal& t = Term();
    {
        std::lock_guard lock(c.lock);
        t.suspended = false;
        EnterProgramMode(t);
        MarkDirty(t);
    }
    Park(false);
    // The child may have left the terminal another size; only then is the
    // screen built again. Otherwise the cells sent anew show it as it was,
    // and a message shown after the program (why it could not start) stays.
    if (SizeChanged()) t.winch.store(true);
    WakeReader('r');
}

void ConsoleFlush() {
    ConsoleState& c = Console();
    if (c.headless) return;
    std::lock_guard lock(c.lock);
    Terminal& t = Term();
    if (!t.dirty || !t.active || t.suspended) return;
    t.dirty = false;
    if (t.screen.cols != c.cols || t.screen.rows != c.rows) ForgetTermScreen(&t.screen, c.cols, c.rows, true);
    t.out.clear();
    RenderScreen(t.caps, &t.screen, c.shown, c.curRow, c.curCol, c.curType.attr != 0xFFFF, &t.out);
    WriteAll(t.fd, t.out);
}

void TerminalChanged() {
    Terminal& t = Term();
    if (t.active) MarkDirty(t);
}

bool TerminalFits(uint16_t cols, uint16_t rows) {
    Terminal& t = Term();
    struct winsize ws {};
    if (ioctl(t.fd, TIOCGWINSZ, &ws) != 0) return false;
    return cols <= ws.ws_col && rows <= ws.ws_row;
}

int TerminalFd() { return Console().headless ? -1 : Term().fd; }

void TerminalClear() {
    Terminal& t = Term();
    if (!t.active) return;
    ForgetTermScreen(&t.screen, Console().cols, Console().rows, true);
    MarkDirty(t);
}

void TerminalRestoreOnSignal() {
    Terminal& t = Term();
    if (!t.active.exchange(false)) return;
    LeaveProgramMode(t, true);
}

void TerminalStopRequested() {
    Terminal& t = Term();
    if (!t.owned.load()) {
        // A child program has the terminal, or KALVO is ending: nothing to
        // hand back.
        raise(SIGSTOP);
        return;
    }
    t.stopRequest.store(true);
    WakeReader('s');
}

void TerminalContinued() {
    Terminal& t = Term();
    // A stop not carried out yet is cancelled: the continue came after it.
    t.stopRequest.store(false);
    t.continued.store(true);
    WakeReader('c');
}

void TerminalResized() {
    Term().winch.store(true);
    WakeReader('w');
}

void TerminalBell() {
    ConsoleState& c = Console();
    if (c.headless) return;
    // What was drawn before the bell shows before it sounds.
    ConsoleFlush();
    std::lock_guard lock(c.lock);
    Terminal& t = Term();
    if (t.active && !t.suspended) WriteAll(t.fd, t.bellSeq);
}

void ConsoleSetPlainAttribute(uint8_t attr) {
    ConsoleState& c = Console();
    if (c.headless) return;
    std::lock_guard lock(c.lock);
    Terminal& t = Term();
    if (!t.mono) return;
    SetMonoAttributes(t, attr);
    // Every cell is sent again in its new look.
    if (t.active) {
        ForgetTermScreen(&t.screen, c.cols, c.rows, false);
        MarkDirty(t);
    }
}
