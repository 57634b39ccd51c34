// The file screen's speed and memory, each beside its anchor in the same run
// (and the far-line and Esc figures beside their goals):
// the line count of a 1 GiB file from the page cache against `wc -l`; the
// first page of a 10 GiB file against a 1 KiB file (in the process, and as
// whole programs in a terminal against `less`); End and a line in the middle
// of the 1 GiB file once counted, against the count; a search whose only hit
// ends the 1 GiB file against `grep -F -m1`; a full page of UTF-8 text
// (Latin, CJK and emoji) drawn and put into terminal bytes, against a page
// of ASCII; the first End on a wrapped line of 4 GiB and End again, and the
// whole count of the sparse 10 GiB file, beside their goals; and the peak
// memory of viewing the 10 GiB file against the 1 KiB one. The files are
// made under /tmp (or $TMPDIR) at start, the 10 GiB one sparse, and removed
// at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/celltext.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/pathtext.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/terminal_render.h"
#include "viewer/draw.h"
#include "viewer/fileview.h"
#include "viewer/linecount.h"
#include "viewer/moves.h"
#include "viewer/openfile.h"
#include "viewer/search.h"
#include "viewer/view_window.h"
#include "viewer/window.h"
#include "pty_program.h"

extern char** environ;

namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;
const char kNeedle[] = "KALVO_NEEDLE_42";

std::string g_base;
std::string g_text1g;   // 1 GiB of text lines; the needle only in its last line
std::string g_sparse;   // 10 GiB: text at both ends, a hole between
std::string g_small;    // 1 KiB of text
std::string g_pageAscii;  // lines that fill a row with ASCII words
std::string g_pageUtf8;   // lines that fill a row with Latin, CJK and emoji
std::string g_oneLine;  // 8 GiB, sparse: one line, no line end
std::string g_farHit;   // 5 GiB, sparse: a line with the needle at column 4e9
std::string g_wrapLine; // 4 GiB, sparse: one line, mixed text near its end
const std::string g_lastMarker = "LAST-PAGE-OF-THE-SPARSE-FILE";  // the last line of g_sparse
constexpr uint64_t kFarColumn = 4000000000;
std::string g_kalvoBin; // the program, for the whole-program runs

// Lines of words from a fixed vocabulary, numbered, some ending in CR LF.
std::string TextBlock(size_t bytes, unsigned seed, uint64_t* lineNo) {
    static const char* const kWords[] = {"the", "file", "screen", "shows", "one", "line", "of", "text",
                                         "at", "a", "time", "while", "counter", "runs", "behind", "it",
                                         "window", "block", "offset", "search", "hex", "view", "page", "end"};
    std::mt19937 rng(seed);
    std::string s;
    s.reserve(bytes + 200);
    char number[16];
    while (s.size() < bytes) {
        std::snprintf(number, sizeof number, "%07llu", static_cast<unsigned long long>(++*lineNo));
        s += number;
        const int words = 3 + static_cast<int>(rng() % 12);
        for (int w = 0; w < words; ++w) {
            s += ' ';
            s += kWords[rng() % 24];
        }
        s += rng() % 8 == 0 ? "\r\n" : "\n";
    }
    s.resize(bytes);
    s.back() = '\n';
    return s;
}

void WriteAll(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0) {
            perror("write");
            exit(1);
        }
        done += static_cast<size_t>(n);
    }
}

void MakeFiles() {
    uint64_t lineNo = 0;
    // 1 GiB: sixteen different 64 MiB stretches of text, the needle at the end.
    int fd = open(g_text1g.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    const std::string tail = std::string("last line with the ") + kNeedle + "\n";
    for (unsigned part = 0; part < 16; ++part) {
        const size_t size = part == 15 ? (64u << 20) - tail.size() : 64u << 20;
        WriteAll(fd, TextBlock(size, part, &lineNo));
    }
    WriteAll(fd, tail);
    close(fd);

    lineNo = 0;
    fd = open(g_sparse.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, TextBlock(1u << 20, 100, &lineNo));
    if (ftruncate(fd, static_cast<off_t>(10 * kGiB - (1u << 20))) != 0) perror("ftruncate");
    lseek(fd, 0, SEEK_END);
    WriteAll(fd, TextBlock(1u << 20, 101, &lineNo));
    // Upper case, so that no cell of it is on the first page already (the
    // terminal gets only the cells that change).
    WriteAll(fd, g_lastMarker + "\n");
    close(fd);

    fd = open(g_oneLine.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, "the one line of 8 GiB starts here");
    if (ftruncate(fd, static_cast<off_t>(8 * kGiB)) != 0) perror("ftruncate");
    close(fd);

    fd = open(g_farHit.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, "a line of four gigabytes");
    const std::string needle = std::string(kNeedle) + " and more of the line";
    if (pwrite(fd, needle.data(), needle.size(), static_cast<off_t>(kFarColumn)) < 0) perror("pwrite");
    if (ftruncate(fd, static_cast<off_t>(5 * kGiB)) != 0) perror("ftruncate");
    lseek(fd, 0, SEEK_END);
    WriteAll(fd, "\nthe next line\n");
    close(fd);

    // Its last MiB: words, tabs, accented and wide characters.
    fd = open(g_wrapLine.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, "a wrapped line of four gigabytes");
    if (ftruncate(fd, static_cast<off_t>(4 * kGiB - (1u << 20))) != 0) perror("ftruncate");
    lseek(fd, 0, SEEK_END);
    {
        const char* words[] = {"word ", "\t", "caf\xc3\xa9 ", "\xe6\xbc\xa2\xe5\xad\x97 ", "longerword ", "x"};
        std::mt19937 rng(7);
        std::string mixed;
        while (mixed.size() < (1u << 20) - 64) mixed += words[rng() % 6];
        WriteAll(fd, mixed + "THE END OF THE WRAPPED LINE");
    }
    close(fd);

    lineNo = 0;
    fd = open(g_small.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, TextBlock(1024, 102, &lineNo));
    close(fd);
}

// Lines of words, each as many cells as a row of the text area holds (79)
// at most, and at least 70.
std::string PageText(const char* const* words, size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s;
    for (int line = 0; line < 1000; ++line) {
        std::string row;
        int cells = 0;
        while (cells < 70) {
            const char* w = words[rng() % count];
            const int width = TextCells(w);
            if (cells + width + 1 > 79) continue;
            if (cells > 0) {
                row += ' ';
                ++cells;
            }
            row += w;
            cells += width;
        }
        s += row + "\n";
    }
    return s;
}

void MakePageFiles() {
    static const char* const kAscii[] = {"the", "file", "screen", "shows", "one", "line", "of", "text", "window",
                                         "block", "offset", "search", "count", "page", "end", "tab"};
    static const char* const kUtf8[] = {"café", "naïve", "Größe", "straße", "über", "déjà", "日本語", "文字",
                                        "漢字", "東京", "🎈", "🎉", "👍", "Ωμέγα", "Привет", "ü"};
    int fd = open(g_pageAscii.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, PageText(kAscii, 16, 200));
    close(fd);
    fd = open(g_pageUtf8.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    WriteAll(fd, PageText(kUtf8, 16, 201));
    close(fd);
}

void NameFile(const std::string& host) {
    const std::string kalvo = HostToKalvo(host);
    CurrentPathRecord& cp = CurrentPath;
    CopyText(cp.fullPath, sizeof cp.fullPath, kalvo);
    CopyText(cp.drive, sizeof cp.drive, kalvo.substr(0, 2));
    const size_t slash = kalvo.rfind('\\');
    CopyText(cp.dir, sizeof cp.dir, kalvo.substr(2, slash - 2));
    SplitExt(kalvo.substr(slash + 1).c_str(), cp.fname, cp.ext, nullptr);
    RefreshPathAbbreviations();
}

// The file screen's opening up to its first page drawn, as ViewFile does it.
bool OpenAndDraw(const std::string& host) {
    NameFile(host);
    SetBit(FileScreen);
    if (OpenViewFile() != 0 || ReadFirst() != 0) return false;
    DrawViewerFrame();
    DrawTextView();
    return LetLineCountRead();
}

std::vector<char*> Environment(std::vector<std::string>& keep) {
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "LC_", 3) != 0 && strncmp(*e, "LANG", 4) != 0 && strncmp(*e, "LESS", 4) != 0) keep.emplace_back(*e);
    keep.emplace_back("LC_ALL=C");
    std::vector<char*> envp;
    for (auto& s : keep) envp.push_back(s.data());
    envp.push_back(nullptr);
    return envp;
}

// Runs a program with its output thrown away; false when it failed.
bool RunQuiet(std::vector<std::string> args) {
    std::vector<std::string> keep;
    std::vector<char*> envp = Environment(keep);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---- the line count -----------------------------------------------------------

void BM_CountLines_1GiB(benchmark::State& state) {
    NameFile(g_text1g);
    for (auto _ : state) {
        StartLineCount(CurrentPath.fullPath, kGiB);
        if (!LetLineCountRead()) state.SkipWithError("no counter");
        WaitForLineCount();
    }
    state.counters["lines"] = static_cast<double>(LineCount.load());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kGiB));
}

// The count of the sparse 10 GiB file: its 2 MiB of text read, the hole of
// 10 GiB between them passed over.
void BM_CountLines_Sparse10GiB(benchmark::State& state) {
    NameFile(g_sparse);
    struct stat st {};
    if (stat(g_sparse.c_str(), &st) != 0) state.SkipWithError("no file");
    for (auto _ : state) {
        StartLineCount(CurrentPath.fullPath, static_cast<uint64_t>(st.st_size));
        if (!LetLineCountRead()) state.SkipWithError("no counter");
        WaitForLineCount();
    }
    state.counters["lines"] = static_cast<double>(LineCount.load());
}

void BM_wc_l_1GiB(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunQuiet({"wc", "-l", g_text1g})) state.SkipWithError("wc failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kGiB));
}

// ---- the first page -----------------------------------------------------------

// From a screen with no file and no count running to the first page drawn:
// the file shown before, and its count, are put away outside the timing.
void FirstPage(benchmark::State& state, const std::string& host) {
    for (auto _ : state) {
        if (!OpenAndDraw(host)) state.SkipWithError(MessageText);
        state.PauseTiming();
        CloseViewFile();
        WaitForLineCount();
        state.ResumeTiming();
    }
    ClearBit(FileScreen);
}

void BM_FirstPage_10GiB(benchmark::State& state) { FirstPage(state, g_sparse); }
void BM_FirstPage_OneLine8GiB(benchmark::State& state) { FirstPage(state, g_oneLine); }

// The first page, then End at once, the count just begun. The count is held
// where it stands until End is done: the count of this file's 2 MiB of text
// (its hole passed over) may otherwise end before End does.
void BM_EndAtOnce_10GiB(benchmark::State& state) {
    for (auto _ : state) {
        HoldLineCount(true);
        if (!OpenAndDraw(g_sparse)) state.SkipWithError(MessageText);
        GoEnd(MoveMode::Redraw, false);
        state.PauseTiming();
        const bool final = CountIsFinal();
        HoldLineCount(false);
        CloseViewFile();
        WaitForLineCount();
        if (final) {
            state.SkipWithError("the count was final");
            break;
        }
        state.ResumeTiming();
    }
    ClearBit(FileScreen);
}
void BM_FirstPage_1KiB(benchmark::State& state) { FirstPage(state, g_small); }

// A whole program in an 80 x 25 pseudo-terminal, from its start until the
// last thing it writes for its first page has reached the terminal: KALVO's
// footer ("File: ..."), less's prompt (the file's name, or "(END)" when the
// file fits on one page).
// With keys, they are typed once firstMarker has shown, and the time runs
// until marker shows after them.
bool ProgramShows(const std::vector<std::string>& args, const char* marker, const char* firstMarker = nullptr,
                  const char* keys = nullptr) {
    // Both programs get the file's name relative to its directory (a host
    // path beginning with "/" would read as KALVO options).
    return RunInTerminal(args, g_base, marker, {}, false, 80, 25, PtyTyping{firstMarker, keys}).seen;
}

void Program(benchmark::State& state, const std::vector<std::string>& args, const char* marker,
             const char* firstMarker = nullptr, const char* keys = nullptr) {
    for (auto _ : state) {
        if (!ProgramShows(args, marker, firstMarker, keys)) state.SkipWithError("page not seen");
    }
}

void BM_Program_kalvo_10GiB(benchmark::State& state) { Program(state, {g_kalvoBin, "sparse10g.txt"}, "File: "); }
void BM_Program_kalvo_1KiB(benchmark::State& state) { Program(state, {g_kalvoBin, "small.txt"}, "File: "); }
void BM_Program_less_10GiB(benchmark::State& state) { Program(state, {"less", "sparse10g.txt"}, "sparse10g.txt"); }
void BM_Program_less_1KiB(benchmark::State& state) { Program(state, {"less", "small.txt"}, "(END)"); }
// To the last page of 10 GiB, each program started and its key typed once
// its first page has arrived: End for KALVO, G for less. Without -n, less
// counts the lines up to the end for their numbers before it writes its
// prompt (minutes through 10 GiB of hole), where KALVO's End waits for no
// count: -n makes less leave them out too, and its prompt then follows the
// page at once.
void BM_Program_kalvo_End_10GiB(benchmark::State& state) {
    Program(state, {g_kalvoBin, "sparse10g.txt"}, g_lastMarker.c_str(), "File: ", "\x1b[F");
}
void BM_Program_less_G_10GiB(benchmark::State& state) {
    Program(state, {"less", "-n", "sparse10g.txt"}, "(END)", "sparse10g.txt", "G");
}

// ---- End, the middle line and the search, on the counted 1 GiB file -----------

struct Viewing {
    bool ok = false;
    Viewing() {
        ok = OpenAndDraw(g_text1g);
        WaitForLineCount();
    }
    ~Viewing() {
        CloseViewFile();
        ClearBit(FileScreen);
    }
};

void BM_End_1GiB(benchmark::State& state) {
    Viewing v;
    if (!v.ok) state.SkipWithError(MessageText);
    for (auto _ : state) {
        state.PauseTiming();
        GoTop(MoveMode::Silent, true);
        state.ResumeTiming();
        GoEnd(MoveMode::Redraw, false);
    }
    state.counters["top_line"] = static_cast<double>(FileView.TopLine);
}

void BM_MiddleLine_1GiB(benchmark::State& state) {
    Viewing v;
    if (!v.ok) state.SkipWithError(MessageText);
    const uint64_t middle = LineCount.load() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        GoTop(MoveMode::Silent, true);
        state.ResumeTiming();
        GoToLine(middle);
    }
    if (FileView.TopLine != middle) state.SkipWithError("not on the middle line");
    state.counters["top_line"] = static_cast<double>(FileView.TopLine);
}

void Searching(benchmark::State& state, bool caseSensitive) {
    Viewing v;
    if (!v.ok) state.SkipWithError(MessageText);
    PutBit(CaseSearch, caseSensitive);
    std::snprintf(SearchText, sizeof SearchText, "%s", kNeedle);
    for (auto _ : state) {
        state.PauseTiming();
        GoTop(MoveMode::Silent, true);
        SearchFrom = 0;
        LastHitLine = 0;
        state.ResumeTiming();
        Search();
    }
    if (FileView.TopLine != LineCount.load()) state.SkipWithError("the hit is not on top");
    state.counters["top_line"] = static_cast<double>(FileView.TopLine);
}

void BM_Search_1GiB(benchmark::State& state) { Searching(state, false); }
void BM_SearchCase_1GiB(benchmark::State& state) { Searching(state, true); }

void BM_grep_F_m1_1GiB(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunQuiet({"grep", "-F", "-m1", kNeedle, g_text1g})) state.SkipWithError("grep failed");
    }
}

// ---- a page of UTF-8 text against a page of ASCII ------------------------------

// Each round moves the top one line (down, then up again), so that every row
// of the text area changes: the page is drawn into the cells and the changes
// are turned into the bytes that would go to the terminal.
void Page(benchmark::State& state, const std::string& host) {
    if (!OpenAndDraw(host)) state.SkipWithError(MessageText);
    WaitForLineCount();
    TermCaps caps;
    for (int a = 0; a < 256; ++a) caps.attr[a] = "\x1b[0;" + std::to_string(30 + a % 8) + "m";
    caps.clear = "\x1b[2J";
    caps.moveTo = AppendAnsiMove;  // as the terminal back end sends them
    TermScreen screen;
    ForgetTermScreen(&screen, ScreenGeometry.Cols, ScreenGeometry.Rows, true);
    std::string out;
    RenderScreen(caps, &screen, Lvb, 0, 0, false, &out);
    bool down = true;
    size_t bytes = 0;
    for (auto _ : state) {
        if (down ? LineDown(MoveMode::Redraw) : LineUp(MoveMode::Redraw)) state.SkipWithError("refused");
        down = !down;
        out.clear();
        RenderScreen(caps, &screen, Lvb, 0, 0, false, &out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["terminal_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    CloseViewFile();
    ClearBit(FileScreen);
}

void BM_Page_Ascii(benchmark::State& state) { Page(state, g_pageAscii); }
void BM_Page_Utf8(benchmark::State& state) { Page(state, g_pageUtf8); }
// ---- a key after a hit at column 4e9, Esc during a search -------------------

// A key (Right, then Left) after the search has put a hit at column 4e9 on
// screen: the columns before it are not walked again.
void BM_KeyAfterFarHit(benchmark::State& state) {
    if (!OpenAndDraw(g_farHit)) state.SkipWithError(MessageText);
    PutBit(CaseSearch, true);
    std::snprintf(SearchText, sizeof SearchText, "%s", kNeedle);
    SearchFrom = 0;
    LastHitLine = 0;
    Search();
    if (FileView.LeftColumn < kFarColumn - 100) state.SkipWithError("the hit is not on screen");
    bool right = true;
    for (auto _ : state) {
        if (right) {
            ScrollRight(MoveMode::Redraw);
        } else {
            ScrollLeft(MoveMode::Redraw);
        }
        right = !right;
    }
    state.counters["left_column"] = static_cast<double>(FileView.LeftColumn);
    CloseViewFile();
    WaitForLineCount();
    ClearBit(FileScreen);
}

// Esc typed 0.1 s into a search of the 1 GiB text (the holes of a sparse
// file are passed over, so only data keeps a search busy): the time from the
// key to the screen that says the search stopped.
void BM_EscDuringSearch_1GiB(benchmark::State& state) {
    if (!OpenAndDraw(g_text1g)) state.SkipWithError(MessageText);
    std::snprintf(SearchText, sizeof SearchText, "%s", "not in the file");
    for (auto _ : state) {
        GoTop(MoveMode::Silent, true);
        SearchFrom = 0;
        std::atomic<int64_t> typedAt{0};
        std::thread esc([&typedAt] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            typedAt.store(std::chrono::steady_clock::now().time_since_epoch().count());
            KBDKEYINFO key{};
            key.chScan = 0x01;
            key.chChar = 0x1B;
            PostKey(key);
        });
        Search();
        const int64_t done = std::chrono::steady_clock::now().time_since_epoch().count();
        esc.join();
        if (HeadlessText(12).find("stopped") == std::string::npos) state.SkipWithError("the search did not stop");
        state.SetIterationTime(static_cast<double>(done - typedAt.load()) * 1e-9);
    }
    CloseViewFile();
    WaitForLineCount();
    ClearBit(FileScreen);
}

// ---- End on a wrapped line of 4 GiB ----------------------------------------------

// The first End: the rows of the whole line walked (the hole counted off,
// the mixed text at its end walked), from a freshly opened file.
void BM_WrappedEnd_First_4GiB(benchmark::State& state) {
    SetBit(LineWrap);
    for (auto _ : state) {
        state.PauseTiming();
        if (!OpenAndDraw(g_wrapLine)) state.SkipWithError(MessageText);
        state.ResumeTiming();
        GoEnd(MoveMode::Redraw, false);
        state.PauseTiming();
        if (FileView.RowTop < 4 * kGiB - (2u << 20)) state.SkipWithError("not at the end");
        CloseViewFile();
        WaitForLineCount();
        state.ResumeTiming();
    }
    ClearBit(LineWrap);
    ClearBit(FileScreen);
}

// End again after Home: the rows found by the first walk are remembered.
void BM_WrappedEnd_Again_4GiB(benchmark::State& state) {
    SetBit(LineWrap);
    if (!OpenAndDraw(g_wrapLine)) state.SkipWithError(MessageText);
    GoEnd(MoveMode::Redraw, false);
    for (auto _ : state) {
        state.PauseTiming();
        GoTop(MoveMode::Redraw, false);
        state.ResumeTiming();
        GoEnd(MoveMode::Redraw, false);
    }
    if (FileView.RowTop < 4 * kGiB - (2u << 20)) state.SkipWithError("not at the end");
    CloseViewFile();
    WaitForLineCount();
    ClearBit(LineWrap);
    ClearBit(FileScreen);
}

// ---- peak memory --------------------------------------------------------------

uint64_t PeakRssKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtoull(line.c_str() + 6, nullptr, 10);
    return 0;
}

// Child: views the file (first page, End, the middle line, pages down, a
// search through all of it) and prints its peak resident memory in KiB.
int ViewForMemory(const std::string& host) {
    if (!OpenAndDraw(host)) return 1;
    GoEnd(MoveMode::Redraw, false);
    // End no longer waits for the count, and a go to line 0 would prompt.
    WaitForLineCount();
    GoToLine(LineCount.load() / 2);
    for (int i = 0; i < 10; ++i) PageDown(MoveMode::Redraw);
    std::snprintf(SearchText, sizeof SearchText, "%s", "not in the file");
    Search();
    CloseViewFile();
    std::printf("%llu\n", static_cast<unsigned long long>(PeakRssKiB()));
    return 0;
}

std::string g_self;  // this program, for the memory children

uint64_t ChildPeak(const std::string& host) {
    const std::string cmd = "'" + g_self + "' --rss-child='" + host + "'";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return 0;
    unsigned long long kib = 0;
    if (std::fscanf(p, "%llu", &kib) != 1) kib = 0;
    pclose(p);
    return kib;
}

void BM_PeakMemory(benchmark::State& state) {
    uint64_t big = 0;
    uint64_t small = 0;
    for (auto _ : state) {
        big = ChildPeak(g_sparse);
        small = ChildPeak(g_small);
    }
    if (big == 0 || small == 0) state.SkipWithError("no figure from the child");
    state.counters["rss_10GiB_KiB"] = static_cast<double>(big);
    state.counters["rss_1KiB_KiB"] = static_cast<double>(small);
    state.counters["extra_KiB"] = static_cast<double>(big) - static_cast<double>(small);
}

void Setup() {
    ConsoleOpenHeadless(80, 25);
    SetGeometry(80, 25);
    AttachLvb();
    DrivesReset();
    SetBit(ExpandTabs);
    SetBit(BeepOn);
    ClearBit(BeepOn);  // no bell from refused moves
    AllocViewWindow();
}

#define KALVO_BENCH(fn) BENCHMARK(fn)->Unit(benchmark::kMillisecond)->UseRealTime()
KALVO_BENCH(BM_CountLines_1GiB)->MinTime(3);
KALVO_BENCH(BM_wc_l_1GiB)->MinTime(3);
KALVO_BENCH(BM_CountLines_Sparse10GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_FirstPage_10GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_FirstPage_1KiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_FirstPage_OneLine8GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_EndAtOnce_10GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_Program_kalvo_10GiB)->Iterations(30);
KALVO_BENCH(BM_Program_kalvo_1KiB)->Iterations(30);
KALVO_BENCH(BM_Program_less_10GiB)->Iterations(30);
KALVO_BENCH(BM_Program_less_1KiB)->Iterations(30);
KALVO_BENCH(BM_Program_kalvo_End_10GiB)->Iterations(30);
KALVO_BENCH(BM_Program_less_G_10GiB)->Iterations(30);
KALVO_BENCH(BM_KeyAfterFarHit)->Iterations(20)->Repetitions(1);
BENCHMARK(BM_EscDuringSearch_1GiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(1);
KALVO_BENCH(BM_WrappedEnd_First_4GiB)->Iterations(5);
KALVO_BENCH(BM_WrappedEnd_Again_4GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_End_1GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_MiddleLine_1GiB)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_Search_1GiB)->MinTime(3);
KALVO_BENCH(BM_SearchCase_1GiB)->MinTime(3);
KALVO_BENCH(BM_grep_F_m1_1GiB)->MinTime(3);
KALVO_BENCH(BM_Page_Ascii)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_Page_Utf8)->Unit(benchmark::kMicrosecond);
KALVO_BENCH(BM_PeakMemory)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rss-child=", 12) == 0) {
            Setup();
            return ViewForMemory(argv[i] + 12);
        }
        if (std::strncmp(argv[i], "--kalvo=", 8) == 0) g_kalvoBin = argv[i] + 8;
    }
    benchmark::Initialize(&argc, argv);
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    g_self = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    if (g_kalvoBin.empty()) {
        // The program built beside this benchmark.
        const std::string dir = g_self.substr(0, g_self.rfind('/'));
        g_kalvoBin = dir.substr(0, dir.rfind('/')) + "/kalvo";
    }

    const char* tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/kalvo-bench-viewer-XXXXXX";
    if (!mkdtemp(templ.data())) {
        perror("mkdtemp");
        return 1;
    }
    g_base = templ;
    g_text1g = g_base + "/text1g.txt";
    g_sparse = g_base + "/sparse10g.txt";
    g_small = g_base + "/small.txt";
    g_pageAscii = g_base + "/page-ascii.txt";
    g_pageUtf8 = g_base + "/page-utf8.txt";
    g_oneLine = g_base + "/oneline8g.txt";
    g_farHit = g_base + "/farhit.txt";
    g_wrapLine = g_base + "/wrapline4g.txt";
    MakeFiles();
    MakePageFiles();
    Setup();
    // Both the program and its anchors read from the page cache.
    RunQuiet({"cat", g_text1g});

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    unlink(g_text1g.c_str());
    unlink(g_sparse.c_str());
    unlink(g_small.c_str());
    unlink(g_pageAscii.c_str());
    unlink(g_pageUtf8.c_str());
    unlink(g_oneLine.c_str());
    unlink(g_farHit.c_str());
    unlink(g_wrapLine.c_str());
    rmdir(g_base.c_str());
    return 0;
}
