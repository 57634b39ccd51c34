// The program's life: start-up in its order, the mode loop, and shutdown
// with the screen restored and the pending message printed.
#include "app/startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/args.h"
#include "app/usage.h"
#include "app/options.h"
#include "commands/filespec.h"
#include "commands/filesystem.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "dirscreen/typecolors.h"
#include "fileops/archive_tools.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "platform/console.h"
#include "platform/cwdfile.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/hostargs.h"
#include "platform/visible_text.h"
#include "screen/message.h"
#include "viewer/linecount.h"
#include "viewer/view_window.h"

namespace {

// What was found at start and is put back at the end.
struct StartState {
    VIOMODEINFO mode{};
    uint16_t cursorRow = 0;
    uint16_t cursorCol = 0;
    VIOCURSORINFO cursorType{};
    Cell* savedScreen = nullptr;
    uint32_t savedLength = 0;
};
StartState Start;
// Where the directory shown at a normal end goes for the shell; empty for
// nowhere.
std::string CwdFile;

constexpr size_t kFilespecSize = 256;

}  // namespace

// TMP, TMPDIR and /tmp are host paths; KALVO keeps the first in which it can
// create files, in its own form ending in a backslash. The current directory
// serves only when none of them can be written.
void SetTempDir() {
    std::string dir = ".\\";
    const char* candidates[] = {std::getenv("TMP"), std::getenv("TMPDIR"), "/tmp"};
    for (const char* candidate : candidates) {
        if (!candidate || !*candidate) continue;
        std::string kalvo = HostToKalvo(candidate);
        if (kalvo.back() != '\\') kalvo += '\\';
        if (kalvo.size() < sizeof Settings.TempDir && DirectoryWritable(kalvo.c_str())) {
            dir = kalvo;
            break;
        }
    }
    std::strcpy(Settings.TempDir, dir.c_str());
    ClearBit(TmpOnFat);
    if (dir.size() > 1 && dir[1] == ':') {
        const char drive[3] = {dir[0], ':', '\0'};
        if (CheckFileSystem(drive, false) == 0) SetBit(TmpOnFat);
    }
}

namespace {

void SetShellProgram() {
    const char* shell = std::getenv("OS2_SHELL");
    if (!shell) {
        std::strcpy(Settings.ShellProgram, "CMD.EXE");
        return;
    }
    size_t n = std::strcspn(shell, " ");
    if (n >= sizeof Settings.ShellProgram) n = sizeof Settings.ShellProgram - 1;
    std::memcpy(Settings.ShellProgram, shell, n);
    Settings.ShellProgram[n] = '\0';
}

// Run once the first page is on its way to the terminal (see
// SetInputStart): on a small machine the three starts cost the first page
// about a millisecond, as long as the rest of start-up together.
void StartInputThreads() {
    const char* failed = nullptr;
    if (!StartThread(KeyboardProcessThread)) {
        failed = "KeyboardProcessThread";
    } else if (!StartThread(MouseProcessThread)) {
        failed = "MouseProcessThread";
    } else if (Settings.MessagePauseMs != 0 && !StartThread(ClearMessageThread)) {
        failed = "ClearMessageThread";
    }
    if (!failed) return;
    MessageSet("_beginthread failure for %s", failed);
    Shutdown(1);
}

}  // namespace

int Initialise(const char* optionText) {
    ResetSettings();
    SetBit(BeepOn);
    SetBit(DirHistory);
    SetBit(ExpandTabs);
    // Colour by type unless the user asked for no colour anywhere; /N+
    // still turns it on for KALVO alone.
    PutBit(TypeColours, std::getenv("NO_COLOR") == nullptr);
    LoadTypeColors(std::getenv("LS_COLORS"));
    SetBit(MarkAllHits);
    SetTempDir();
    if (EnterBuiltinArchiveTools() != 0) return 1;
    if (ApplyOptionTexts(std::getenv("KALVOFLAGS"), optionText) != 0) return 1;
    SetShellProgram();
    FinishOptionSettings();
    ConsoleSetPlainAttribute(Settings.TextColor);

    // The semaphores. The clear timer's event needs no system-wide name here.
    DosPostEventSem(MessageTimer);
    ResetInput();  // InputReady, ShellDone posted, ScreenBusy owned by this thread from here on
    if (AllocViewWindow() != 0) return 1;

    SetInputStart(StartInputThreads);
    return 0;
}

int ModeLoop() {
    while (!IsSet(Quit)) {
        int rc;
        if (IsSet(FileListMode)) {
            rc = ViewFileList();
        } else if (IsSet(DirScreen)) {
            rc = RunDirScreen();
        } else {
            rc = ViewFile();
        }
        if (rc != 0) return 1;
    }
    return 0;
}

void Shutdown(int code) {
    const ScreenGeometryRecord& g = ScreenGeometry;
    NOPTRRECT whole{0, 0, static_cast<uint16_t>(g.Rows - 1), g.LastCol};
    MouRemovePtr(&whole, 0);
    // The start size comes back where the terminal still holds it; a
    // terminal that was resized meanwhile keeps its size, and nothing is said.
    bool sameSize = g.Rows == Start.mode.row && g.Cols == Start.mode.col;
    if (!sameSize) sameSize = VioSetMode(&Start.mode) == NO_ERROR;
    if (sameSize && Start.savedScreen && Lvb) {
        AttachLvb();
        const uint32_t cells = std::min(Start.savedLength, LvbLength) / 2;
        std::memcpy(static_cast<void*>(Lvb), Start.savedScreen, cells * sizeof(Cell));
        VioSetCurPos(Start.cursorRow, Start.cursorCol);
        VioShowBuf(0, LvbLength);
        VioSetCurType(&Start.cursorType);
    }
    ConsoleRestore();
    // Names and option values in the message reach the normal screen: none
    // of their bytes may act on the terminal.
    if (MessageText[0] != '\0') std::printf("\n%s\n", VisibleText(MessageText).c_str());
    // Only a normal end hands the directory on: after a failure the shell
    // stays where it was.
    if (code == 0 && !CwdFile.empty() &&
        !WriteCwdFile(CwdFile, std::string(CurrentPath.drive) + CurrentPath.dir)) {
        std::fprintf(stderr, "kalvo: %s: the last directory could not be written\n", VisibleText(CwdFile).c_str());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The other threads may still be blocked in their reads: end without
    // running destructors under them.
    _exit(code);
}

void RunProgram(int argc, const char* const* argv) {
    std::string driveError;
    const bool drivesOk = DrivesInit(std::getenv("KALVODRIVES"), &driveError);
    const CommandLine line = ParseCommandLine(argc, argv, LookUpArgument);
    // These print and end before the terminal is touched.
    if (line.help || line.version) {
        const std::string text = line.help ? UsageText() : VersionText();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
    }
    if (!line.missingPath.empty()) {
        std::fprintf(stderr, "kalvo: %s: %s\n", VisibleText(line.missingPath).c_str(),
                     HostPathProblem(line.missingPath.c_str()).c_str());
        std::exit(1);
    }
    if (!line.unknownOption.empty()) {
        std::fprintf(stderr, "kalvo: unknown option '%s' (kalvo --help lists the options)\n",
                     VisibleText(line.unknownOption).c_str());
        std::exit(1);
    }

    const char* cwdFromEnvironment = std::getenv("KALVO_CWD_FILE");
    CwdFile = !line.cwdFile.empty() ? line.cwdFile : (cwdFromEnvironment ? cwdFromEnvironment : "");

    std::string error;
    if (!ConsoleOpenTerminal(&error)) {
        std::fprintf(stderr, "kalvo: %s\n", VisibleText(error).c_str());
        _exit(1);
    }

    VioGetMode(&Start.mode);
    SetGeometry(Start.mode.col, Start.mode.row);
    VioGetCurPos(&Start.cursorRow, &Start.cursorCol);
    VioGetCurType(&Start.cursorType);
    if (Start.mode.partial_length == 4000) SetBit(Windowed);
    AttachLvb();
    Start.savedLength = LvbLength;
    Start.savedScreen = static_cast<Cell*>(std::malloc((LvbLength / 2) * sizeof(Cell)));
    if (!Start.savedScreen) {
        ConsoleRestore();
        _exit(0);
    }
    std::memcpy(static_cast<void*>(Start.savedScreen), Lvb, (LvbLength / 2) * sizeof(Cell));

    if (!drivesOk) {
        MessageSet("%s", driveError.c_str());
        Shutdown(1);
    }
    if (Initialise(line.optionText.c_str()) != 0) Shutdown(1);
    if (line.leftOver) MessageSet("Warning: More arguments input than expected");

    // A path KALVO cannot hold is never cut to another one.
    std::vector<std::string> specs = line.specs;
    const size_t given = specs.size();
    std::erase_if(specs, [](const std::string& s) { return s.size() >= kFilespecSize; });
    if (specs.size() != given) MessageSet("File specification longer than %zu characters", kFilespecSize - 1);

    char overlong[kMessageSize] = "";
    char first[kFilespecSize] = "";
    if (!specs.empty()) std::memcpy(first, specs.front().c_str(), specs.front().size() + 1);
    if (LeaveOverlongCurrentDir(first, sizeof first) != 0) std::memcpy(overlong, MessageText, sizeof overlong);
    if (!specs.empty()) specs.front() = first;
    if (GoToFiles(specs) == 2) {
        // Fall back to the current directory; the reason stays pending.
        char keep[kMessageSize];
        std::memcpy(keep, MessageText, sizeof keep);
        GoToFilespec("");
        std::memcpy(MessageText, keep, sizeof keep);
    } else if (overlong[0] != '\0' && MessageText[0] == '\0') {
        // Why KALVO shows another directory than the one it was started in.
        std::memcpy(MessageText, overlong, sizeof overlong);
    }
    Shutdown(ModeLoop());
}
