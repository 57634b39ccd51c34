// Paths on a fixture tree: splitting, joining and completing them, and file
// specifications (directory, pattern, name ending in ".", one file, bare
// drive, relative path, missing path, pattern without match) as start-up and
// the P key open them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "commands/filespec.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/filespec.h"
#include "dirmodel/history.h"
#include "dirmodel/location.h"
#include "dirmodel/matchlist.h"
#include "dirmodel/paths.h"
#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/keydecode.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Checks how typed paths become a drive, directory, name and extension, and how opening one moves
// the program there. SplitPath, JoinPath and ResolvePath are tried first on their own.
// GoToFilespec, OpenFileList and NewFilespec are then judged by what they leave behind: the
// current directory, CurrentPath, the mode bits, the match list, the history and the message. All
// of that is shared, as is the process's working directory, so the fixture puts it back after each
// test and the loops set their starting state again for each case.
std::vector<std::string> MatchNames() {
    std::vector<std::string> names;
    for (MatchEntry* e = MatchList.first; e; e = e->next) names.emplace_back(e->name);
    return names;
}

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        // The tests change the directory of the whole process, so the one at the start is kept for
        // TearDown. "/" stands in if it cannot be read.
        startDir = getcwd(buf, sizeof buf) ? buf : "/";
        ResetWorld();
        t.Dir("DOCS");
        t.File("DOCS/a.txt", "a");
        t.File("DOCS/b.TXT", "b");
        t.File("DOCS/README", "r");
        t.Dir("DOCS/sub");
        t.Dir("OTHER");
        t.File("REPORT.TXT", "z");
        root = t.Kalvo("");
        // Drops "C:" and keeps the leading backslash, the form in which directories are held apart
        // from their drive.
        rootDir = root.substr(2);
        ASSERT_EQ(root.substr(0, 3), "C:\\");
    }
    void TearDown() override {
        if (chdir(startDir.c_str()) != 0) ADD_FAILURE() << "chdir back";
        ResetWorld();
    }
    // The process's current directory, as KALVO names it.
    std::string Current() { return std::string{CurrentDriveLetter(), ':'} + DriveCurrentDir(CurrentDriveLetter()); }
    // The drive is changed before the directory. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    void GoTo(const std::string& dir) {
        ASSERT_EQ(ChangeDrive(dir.substr(0, 2).c_str()), 0) << MessageText;
        ASSERT_EQ(ChangeDir(dir.c_str()), 0) << MessageText;
    }

    std::string startDir;
    FixtureTree t;
    std::string root, rootDir;
};

TEST_F(Paths, SplitPathFoldsDirectoriesAndKeepsPatterns) {
    GoTo(root + "\\DOCS");
    struct Case {
        std::string path;
        bool absolute;
        std::string drive, dir, fname, ext;
    };
    // With absolute false the path is split as given; with true it is first completed from the
    // current directory, here DOCS. A last part that is an existing directory goes into dir and
    // leaves the name empty: "sub" gives DOCS\sub, while the file README stays a name. The
    // extension starts at the last dot, so "a.b.c" gives "a.b" and ".c", and "README." keeps a
    // lone "." as its extension.
    const std::vector<Case> cases = {
        {root + "\\DOCS\\*.TXT", false, "C:", rootDir + "\\DOCS", "*", ".TXT"},
        {root + "\\DOCS", false, "C:", rootDir + "\\DOCS", "", ""},
        {root + "\\DOCS\\", false, "C:", rootDir + "\\DOCS", "", ""},
        {root + "\\REPORT.TXT", false, "C:", rootDir, "REPORT", ".TXT"},
        {root + "\\DOCS\\README.", false, "C:", rootDir + "\\DOCS", "README", "."},
        {root + "\\nope\\a.b.c", false, "C:", rootDir + "\\nope", "a.b", ".c"},
        {"C:\\", false, "C:", "\\", "", ""},
        {"sub", true, "C:", rootDir + "\\DOCS\\sub", "", ""},
        {"..\\OTHER", true, "C:", rootDir + "\\OTHER", "", ""},
        {"..", true, "C:", rootDir, "", ""},
        {"README", true, "C:", rootDir + "\\DOCS", "README", ""},
        {"", true, "C:", rootDir + "\\DOCS", "", ""},
    };
    for (const Case& c : cases) {
        MessageSet("pending");
        char drive[kDriveSize], dir[kPathSize], fname[kPathSize], ext[kPathSize];
        EXPECT_TRUE(SplitPath(c.path.c_str(), c.absolute, drive, dir, fname, ext));
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(fname, c.fname) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
        // A path that does not exist is no failure of the split.
        EXPECT_STREQ(MessageText, "pending") << c.path;
    }
}

TEST_F(Paths, JoinPathAddsOneSeparatorAndDropsATrailingOne) {
    GoTo(root);
    struct Case {
        const char *drive, *dir, *fname, *ext;
        bool absolute;
        std::string full;
    };
    // The trailing separator goes from "\DOCS\" but must stay in "C:\", where it is the root
    // itself. With absolute true an empty drive or a relative directory is completed from the
    // current one, and ".." is folded: "C:\tmp\..\" with "x" gives "C:\x".
    const std::vector<Case> cases = {
        {"C:", "\\", "A", ".TXT", false, "C:\\A.TXT"},
        {"C:", "\\DOCS", "", "", false, "C:\\DOCS"},
        {"C:", "\\DOCS\\", "", "", false, "C:\\DOCS"},
        {"C:", "\\", "", "", false, "C:\\"},
        {"", "", "", "", true, root},
        {"", "DOCS", "a", ".txt", true, root + "\\DOCS\\a.txt"},
        {"C:", "\\tmp\\..\\", "x", "", true, "C:\\x"},
    };
    for (const Case& c : cases) {
        char full[kPathSize];
        EXPECT_TRUE(JoinPath(c.drive, c.dir, c.fname, c.ext, c.absolute, full));
        EXPECT_EQ(full, c.full) << c.drive << c.dir << c.fname << c.ext;
    }
}

TEST_F(Paths, ResolvePathCompletesFromTheFullPathOrFromTheParts) {
    GoTo(root);
    char full[kPathSize] = "", drive[kDriveSize] = "", dir[kPathSize] = "", fname[kPathSize] = "",
         ext[kPathSize] = "";
    // Nothing given: the current drive and directory.
    ASSERT_TRUE(ResolvePath(full, drive, dir, fname, ext));
    EXPECT_EQ(full, root);
    EXPECT_STREQ(drive, "C:");
    EXPECT_EQ(dir, rootDir);
    EXPECT_STREQ(fname, "");

    // The parts of a file give its full name.
    full[0] = '\0';
    snprintf(dir, sizeof dir, "%s\\DOCS", rootDir.c_str());
    snprintf(fname, sizeof fname, "a");
    snprintf(ext, sizeof ext, ".txt");
    ASSERT_TRUE(ResolvePath(full, drive, dir, fname, ext));
    EXPECT_EQ(full, root + "\\DOCS\\a.txt");

    // A relative full path gives the absolute one and its parts; absent
    // texts receive nothing.
    snprintf(full, sizeof full, "DOCS\\..\\REPORT.TXT");
    ASSERT_TRUE(ResolvePath(full, nullptr, dir, nullptr, ext));
    EXPECT_EQ(full, root + "\\REPORT.TXT");
    EXPECT_EQ(dir, rootDir);
    EXPECT_STREQ(ext, ".TXT");
}

TEST_F(Paths, OpenFilespecSelectsTheScreenAndTheLocation) {
    struct Case {
        std::string spec;
        int result;
        bool dirScreen, fileList;
        std::string dir, fname, ext;
        std::vector<std::string> matches;
        std::string message;
    };
    const std::string docs = rootDir + "\\DOCS";
    // Result 0 means opened, 1 that the directory is shown but nothing matched, and 2 that the
    // path is unusable. A pattern or a name ending in "." fills the match list and leaves fname
    // and ext empty; a single file keeps them and does not set DirScreen. "*.txt" finds a.txt but
    // not b.TXT, so case matters. The overlong name appears in its message as "..." and its last
    // 16 characters.
    const std::vector<Case> cases = {
        {root + "\\DOCS", 0, true, false, docs, "", "", {}, ""},
        {root + "\\DOCS\\*.txt", 0, true, true, docs, "", "", {"a.txt"}, ""},
        {root + "\\DOCS\\README.", 0, true, true, docs, "", "", {"README"}, ""},
        {root + "\\REPORT.TXT", 0, false, false, rootDir, "REPORT", ".TXT", {}, ""},
        {"..\\OTHER", 0, true, false, rootDir + "\\OTHER", "", "", {}, ""},
        {"..", 0, true, false, rootDir, "", "", {}, ""},
        {"sub", 0, true, false, docs + "\\sub", "", "", {}, ""},
        {"", 0, true, false, docs, "", "", {}, ""},
        {root + "\\DOCS\\*.zzz", 1, true, false, docs, "", "", {}, "No files found matching filespec *.zzz"},
        {root + "\\nope\\x.txt", 2, false, false, "", "", "", {},
         "File/directory " + root + "\\nope\\x.txt not found"},
        {root + "\\" + std::string(300, 'n'), 2, false, false, "", "", "", {},
         "Unable to get info for ..." + std::string(16, 'n') + ", name too long"},
    };
    for (const Case& c : cases) {
        // Relative specs such as "..\OTHER" count from DOCS, and the case before may have moved
        // elsewhere.
        GoTo(root + "\\DOCS");
        ResetCurrentPath();
        MessageText[0] = '\0';
        // Set beforehand so that the cases expecting no file list prove that GoToFilespec clears
        // the bit.
        SetBit(FileListMode);
        EXPECT_EQ(GoToFilespec(c.spec.c_str()), c.result) << c.spec;
        EXPECT_EQ(IsSet(DirScreen), c.dirScreen) << c.spec;
        EXPECT_EQ(IsSet(FileListMode), c.fileList) << c.spec;
        EXPECT_EQ(MessageText, c.message) << c.spec;
        // An unusable path must leave the current directory alone and CurrentPath as empty as the
        // reset made it, so the checks of a new location do not apply.
        if (c.result == 2) {
            EXPECT_EQ(Current(), root + "\\DOCS") << c.spec;
            EXPECT_STREQ(CurrentPath.fullPath, "") << c.spec;
            continue;
        }
        EXPECT_EQ(Current(), "C:" + c.dir) << c.spec;
        EXPECT_STREQ(CurrentPath.drive, "C:") << c.spec;
        EXPECT_EQ(CurrentPath.dir, c.dir) << c.spec;
        EXPECT_EQ(CurrentPath.fname, c.fname) << c.spec;
        EXPECT_EQ(CurrentPath.ext, c.ext) << c.spec;
        const std::string full = "C:" + c.dir + (c.fname.empty() ? "" : "\\" + c.fname + c.ext);
        EXPECT_EQ(CurrentPath.fullPath, full) << c.spec;
        // A path of up to 18 characters is shown whole. One of 30 becomes "..." and its last 16,
        // 19 characters in all.
        EXPECT_EQ(CurrentPath.shortPath, full.size() <= 18 ? full : "..." + full.substr(full.size() - 16));
        if (c.fileList) {
            EXPECT_EQ(MatchNames(), c.matches) << c.spec;
        }
        ASSERT_NE(HistoryList.top, nullptr);
        // The history takes the directory even when a file was opened: for REPORT.TXT its top
        // entry is the directory holding it.
        EXPECT_EQ(HistoryList.top->path, "C:" + c.dir) << c.spec;
    }
}

// Files named one by one, some missing: every name stays in its place,
// made absolute from the directory KALVO started in (not from the directory
// of the first file that exists, which becomes current), and a warning
// already waiting is kept.
TEST_F(Paths, AFileListKeepsItsMissingNamesInTheirPlace) {
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> matches;
        std::string dir;  // current afterwards
    };
    const std::string docs = root + "\\DOCS";
    const std::vector<Case> cases = {
        {{"a.txt", "missing.txt", "README"}, {docs + "\\a.txt", docs + "\\missing.txt", docs + "\\README"}, docs},
        // The first exists only in another directory: that one becomes current.
        {{"gone.txt", root + "\\REPORT.TXT"}, {docs + "\\gone.txt", root + "\\REPORT.TXT"}, root},
        // None exists: the current directory stays.
        {{"x", "y"}, {docs + "\\x", docs + "\\y"}, docs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.front());
        GoTo(docs);
        ResetCurrentPath();
        MessageSet("Warning: More arguments input than expected");
        ASSERT_EQ(OpenFileList(c.files), 0) << MessageText;
        EXPECT_TRUE(IsSet(FileListMode));
        EXPECT_EQ(MatchNames(), c.matches);
        EXPECT_EQ(Current(), c.dir);
        EXPECT_STREQ(MessageText, "Warning: More arguments input than expected");
    }
}

TEST_F(Paths, OpenFilespecOfABareDriveShowsItsCurrentDirectory) {
    std::string error;
    ASSERT_TRUE(DrivesInit(("T=" + t.root).c_str(), &error)) << error;
    // Each drive has a current directory of its own. Setting that of T: leaves C: as the current
    // drive, which the next line makes sure of.
    ASSERT_EQ(DosSetCurrentDir("T:\\DOCS"), NO_ERROR);
    ASSERT_EQ(CurrentDriveLetter(), 'C');
    // "T:" has to lead to T:\DOCS and not to the root of T:, and T: becomes the current drive as
    // well.
    EXPECT_EQ(GoToFilespec("T:"), 0) << MessageText;
    EXPECT_TRUE(IsSet(DirScreen));
    EXPECT_TRUE(IsSet(DirChanged));
    EXPECT_STREQ(CurrentPath.drive, "T:");
    EXPECT_STREQ(CurrentPath.dir, "\\DOCS");
    EXPECT_STREQ(CurrentPath.fullPath, "T:\\DOCS");
    EXPECT_EQ(CurrentDriveLetter(), 'T');
}

const KBDKEYINFO kEnter = MakeKey(0x0D, 0x1C, false, 0, 1);
const KBDKEYINFO kEsc = MakeKey(0x1B, 0x01, false, 0, 1);

// Queues the whole answer before the prompt runs: NewFilespec then finds the typed characters and
// the closing key already waiting.
void Answer(const std::string& text, const KBDKEYINFO& end) {
    for (char c : text) PostKey(CharKey(c));
    PostKey(end);
}

std::string BoxText() { return HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1)); }

TEST_F(Paths, NewFilespecReadsTheAnswerAndStaysOnAnUnusableOne) {
    ASSERT_EQ(GoToFilespec((root + "\\DOCS").c_str()), 0);
    // A copy, since CurrentPath itself is what the calls below could change.
    const std::string kept = CurrentPath.fullPath;

    // An empty answer and one given up with Esc both return 1 and change nothing, even though
    // "OTHER" had been typed.
    Answer("", kEnter);
    EXPECT_EQ(NewFilespec(), 1);
    Answer("OTHER", kEsc);
    EXPECT_EQ(NewFilespec(), 1);
    EXPECT_EQ(CurrentPath.fullPath, kept);

    Answer("..\\nope", kEnter);
    // Returns 0 although nothing was opened: an answer was given and its error has been shown. The
    // path in the message is the completed one, DOCS\..\nope folded to nope under the root.
    EXPECT_EQ(NewFilespec(), 0);
    EXPECT_NE(BoxText().find("File/directory " + root + "\\nope not found"), std::string::npos) << BoxText();
    EXPECT_EQ(CurrentPath.fullPath, kept);
    EXPECT_EQ(Current(), kept);
    // GoToFilespec's own table expects this bit clear after a missing path, but after NewFilespec
    // it must still be set, with the old location kept.
    EXPECT_TRUE(IsSet(DirScreen));

    Answer("..\\OTHER", kEnter);
    EXPECT_EQ(NewFilespec(), 0);
    // The notice repeats the answer as typed, not the completed path. It is found in the box while
    // MessageText stays empty, so no message is left waiting.
    EXPECT_NE(BoxText().find("Reading ..\\OTHER, please wait..."), std::string::npos) << BoxText();
    EXPECT_STREQ(MessageText, "");
    EXPECT_EQ(CurrentPath.fullPath, root + "\\OTHER");
}

}  // namespace
