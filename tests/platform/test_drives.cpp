// The drive table: KALVO paths to host paths and back, KALVODRIVES letters,
// per-drive current directories, and the calls that change drive and
// directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

std::string Cwd() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? buf : "";
}

// The drive table and the process's working directory are shared by the whole test program, so
// each test starts from a reset table and hands back both. A test's FixtureTree is a local of its
// body and is already destroyed when TearDown runs, so the directory the process stands in may be
// one of that tree's.
class Drives : public ::testing::Test {
protected:
    void SetUp() override {
        startCwd = Cwd();
        DrivesReset();
    }
    void TearDown() override {
        // startCwd is absolute, so this works wherever the test left the process. A failure is
        // recorded without returning, so the reset below still runs.
        if (chdir(startCwd.c_str()) != 0) ADD_FAILURE() << "chdir back";
        DrivesReset();
    }
    std::string startCwd;
};

// A failed conversion gives "<unmapped>", which no path can equal. The tables can therefore list
// it as an expected result, and an unexpected failure shows up as a plain mismatch.
std::string Abs(const std::string& p) {
    std::string out;
    return KalvoAbsolute(p, &out) ? out : "<unmapped>";
}

std::string ToHost(const std::string& p) {
    std::string out;
    return KalvoToHost(p, &out) ? out : "<unmapped>";
}

TEST_F(Drives, MapsBothWaysWithDriveLetters) {
    std::string error;
    ASSERT_TRUE(DrivesInit("D=/mnt/usb;H=/home/ann", &error));
    struct Case {
        const char* kalvo;
        const char* host;
    };
    const Case cases[] = {
        {"C:\\home\\ann", "/home/ann"},  // the one on C: is reached through C: too
        {"C:\\", "/"},
        {"C:\\tmp\\Mixed Case\\\xC3\x84.txt", "/tmp/Mixed Case/\xC3\x84.txt"},
        {"D:\\", "/mnt/usb"},
        {"D:\\photos\\x.jpg", "/mnt/usb/photos/x.jpg"},
        {"H:\\docs", "/home/ann/docs"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToHost(c.kalvo), c.host) << c.kalvo;
    // Back: the drive with the longest root wins, whole components only.
    EXPECT_EQ(HostToKalvo("/home/ann"), "H:\\");
    // Both C: (root /) and H: (root /home/ann) contain this path. H: has the longer root and wins,
    // and what follows that root becomes \docs\a.txt.
    EXPECT_EQ(HostToKalvo("/home/ann/docs/a.txt"), "H:\\docs\\a.txt");
    // /home/ann is a prefix of the text, but the next character is "e" and not a separator, so H:
    // does not match and C: takes it.
    EXPECT_EQ(HostToKalvo("/home/anne"), "C:\\home\\anne");
    EXPECT_EQ(HostToKalvo("/mnt/usb/x"), "D:\\x");
    EXPECT_EQ(HostToKalvo("/tmp"), "C:\\tmp");
    EXPECT_EQ(HostToKalvo("/"), "C:\\");
    EXPECT_EQ(HostToKalvo("//tmp/./a/../b/"), "C:\\tmp\\b");
    // Bit 0 stands for A:, so C:, D: and H: are bits 2, 3 and 7. C: is there although the string
    // did not name it.
    EXPECT_EQ(DriveMap(), (1u << 2) | (1u << 3) | (1u << 7));
    EXPECT_EQ(ToHost("E:\\x"), "<unmapped>");
    EXPECT_EQ(DriveRoot('e'), "");
    EXPECT_EQ(DriveRoot('h'), "/home/ann");
}

TEST_F(Drives, AbsoluteResolvesDotsSeparatorsAndDriveRelativeNames) {
    ASSERT_TRUE(DrivesInit("H=/home/ann", nullptr));
    // DrivesInit picks the current drive from the working directory, which would be H: for a run
    // started below /home/ann. Setting C: makes the relative cases independent of that.
    ASSERT_TRUE(SetCurrentDriveLetter('C'));
    SetDriveCurrentDir('C', "\\work\\src");
    SetDriveCurrentDir('H', "\\docs");
    struct Case {
        const char* in;
        const char* out;
    };
    // Relative names start from the drive's own directory. For "..\..\..\..\etc" the first two
    // steps use up \work\src, the next two stay at the root, and etc is then added: C:\etc.
    const Case cases[] = {
        {"", "C:\\work\\src"},
        {".", "C:\\work\\src"},
        {"..", "C:\\work"},
        {"..\\..\\..\\..\\etc", "C:\\etc"},  // ".." above the root stays there
        {"C:\\..\\..", "C:\\"},
        {"a\\.\\b\\..\\c.txt", "C:\\work\\src\\a\\c.txt"},
        {"a/b//c/", "C:\\work\\src\\a\\b\\c"},  // "/" is a separator too
        {"\\tmp", "C:\\tmp"},
        {"h:", "H:\\docs"},  // bare drive: its current directory
        {"H:notes\\n.txt", "H:\\docs\\notes\\n.txt"},
        {"H:..\\..", "H:\\"},  // not into the host's /home
        {"H:\\x\\..\\y", "H:\\y"},
        {"C:\\A\\b\\ C", "C:\\A\\b\\ C"},  // case and blanks kept
        {"Q:\\x", "<unmapped>"},
    };
    for (const auto& c : cases) EXPECT_EQ(Abs(c.in), c.out) << c.in;
    EXPECT_EQ(ToHost("H:..\\..\\etc"), "/home/ann/etc");
}

TEST_F(Drives, MalformedEntriesAreReportedAndTheGoodOnesKept) {
    struct Case {
        const char* drives;
        bool ok;
        const char* badEntry;
        uint32_t map;
    };
    const uint32_t C = 1u << 2, D = 1u << 3, E = 1u << 4;
    const Case cases[] = {
        {"", true, "", C},
        {"D=/mnt/usb;", true, "", C | D},
        {"d=/mnt/usb", true, "", C | D},
        // The error says what is wrong with the first bad entry, quoted.
        {"D=/mnt/usb;bad;E=/e", false, "KALVODRIVES: \"bad\" is not LETTER=PATH", C | D | E},
        {"foo;1=/x", false, "KALVODRIVES: \"foo\" is not LETTER=PATH", C},
        {"D=", false, "KALVODRIVES: \"D=\" is not LETTER=PATH", C},
        {"E=relative", false, "KALVODRIVES: \"E=relative\" names no absolute path", C},
        {"C=/home", false, "KALVODRIVES: \"C=/home\" maps C:, which is always /", C},
        {"D=/a;D=/b", false, "KALVODRIVES: \"D=/b\" maps a letter given before", C | D},
        {"1=/x", false, "KALVODRIVES: \"1=/x\" is not LETTER=PATH", C},
    };
    // Each DrivesInit replaces the table of the case before: E: from the "bad" case is gone in the
    // next one. A bad entry does not end the parsing, so "D=/mnt/usb;bad;E=/e" still maps E:. The
    // error string is new each time, so a success must leave it empty.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DrivesInit(c.drives, &error), c.ok) << c.drives;
        EXPECT_EQ(error, c.badEntry) << c.drives;
        EXPECT_EQ(DriveMap(), c.map) << c.drives;
    }
    // The error pointer may be null. Of two entries for one letter the first stays in force.
    ASSERT_FALSE(DrivesInit("D=/a;D=/b", nullptr));
    EXPECT_EQ(DriveRoot('D'), "/a");
}

// A root written as ~ or ~/... is in the home directory; ~user is not ours
// to expand and stays an error, as any root that is not absolute.
TEST_F(Drives, ARootMayBeTheHomeDirectory) {
    const char* saved = getenv("HOME");
    // Copied because setenv may invalidate the pointer getenv gave. After this, saved only tells
    // whether HOME was set at all.
    const std::string keep = saved ? saved : "";
    setenv("HOME", "/home/ann", 1);
    std::string error;
    // Only EXPECT checks are used while HOME is changed: a failing ASSERT would leave the test
    // before HOME is put back.
    EXPECT_TRUE(DrivesInit("D=~/usb;H=~", &error)) << error;
    EXPECT_EQ(DriveRoot('D'), "/home/ann/usb");
    EXPECT_EQ(DriveRoot('H'), "/home/ann");
    EXPECT_EQ(HomeKalvoPath(), "H:\\");
    EXPECT_FALSE(DrivesInit("U=~ann/usb", &error));
    EXPECT_EQ(error, "KALVODRIVES: \"U=~ann/usb\" names no absolute path");
    unsetenv("HOME");
    EXPECT_FALSE(DrivesInit("D=~/usb", &error));
    EXPECT_EQ(HomeKalvoPath(), "");
    if (saved) setenv("HOME", keep.c_str(), 1);
}

TEST_F(Drives, StartDirectoryComesFromTheWorkingDirectoryByLongestRoot) {
    FixtureTree t;
    t.Dir("top/sub");
    // This has to come before DrivesInit, which reads the working directory to choose the starting
    // drive and directory.
    ASSERT_EQ(chdir(t.Host("top/sub").c_str()), 0);
    // T: lies inside U:, so top/sub is below both roots. The longer root, T:, becomes current with
    // \sub, and the other drives start at their roots.
    ASSERT_TRUE(DrivesInit(("T=" + t.Host("top") + ";U=" + t.root).c_str(), nullptr));
    EXPECT_EQ(CurrentDriveLetter(), 'T');
    EXPECT_EQ(DriveCurrentDir('T'), "\\sub");
    EXPECT_EQ(DriveCurrentDir('U'), "\\");
    EXPECT_EQ(DriveCurrentDir('C'), "\\");
    EXPECT_EQ(Abs("x"), "T:\\sub\\x");

    ASSERT_TRUE(DrivesInit("", nullptr));
    EXPECT_EQ(CurrentDriveLetter(), 'C');
    EXPECT_EQ(DriveCurrentDir('C'), HostToKalvo(t.Host("top/sub")).substr(2));
}

TEST_F(Drives, EachDriveRemembersItsDirectoryAndTheProcessFollows) {
    FixtureTree t;
    t.Dir("d/one/two");
    t.Dir("c/here");
    t.File("c/file.txt", "x");
    ASSERT_TRUE(DrivesInit(("D=" + t.Host("d")).c_str(), nullptr));
    ASSERT_EQ(DosSetCurrentDir(t.Kalvo("c/here").c_str()), NO_ERROR);
    EXPECT_EQ(Cwd(), t.Host("c/here"));

    // Another drive's directory changes without touching the process's.
    ASSERT_EQ(DosSetCurrentDir("D:\\one\\two"), NO_ERROR);
    EXPECT_EQ(DriveCurrentDir('D'), "\\one\\two");
    EXPECT_EQ(Cwd(), t.Host("c/here"));
    EXPECT_EQ(CurrentDriveLetter(), 'C');

    // Disk numbers count from 1 for A:, so D: is 4, while its bit in the drive map is 3.
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);  // D:
    EXPECT_EQ(Cwd(), t.Host("d/one/two"));
    uint32_t disk = 0, logical = 0;
    ASSERT_EQ(DosQueryCurrentDisk(&disk, &logical), NO_ERROR);
    EXPECT_EQ(disk, 4u);
    EXPECT_EQ(logical, (1u << 2) | (1u << 3));

    ASSERT_EQ(DosSetCurrentDir(".."), NO_ERROR);  // relative to D:'s directory
    EXPECT_EQ(Cwd(), t.Host("d/one"));
    char buf[260];
    // The length goes in as the buffer's size and can come back changed, so it is set again before
    // each call.
    uint32_t len = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(0, buf, &len), NO_ERROR);
    EXPECT_STREQ(buf, "one");
    len = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(3, buf, &len), NO_ERROR);  // C:
    // The call leaves out the drive and the leading backslash. The test adds the backslash and
    // cuts "C:" from the expected path.
    EXPECT_EQ("\\" + std::string(buf), t.Kalvo("c/here").substr(2));
    len = 2;
    EXPECT_EQ(DosQueryCurrentDir(0, buf, &len), ERROR_BUFFER_OVERFLOW);
    // The overflow reports the size needed: "one" and its terminating null make 4.
    EXPECT_EQ(len, 4u);

    ASSERT_EQ(DosSetCurrentDir("\\"), NO_ERROR);
    len = sizeof buf;
    ASSERT_EQ(DosQueryCurrentDir(4, buf, &len), NO_ERROR);
    EXPECT_STREQ(buf, "");  // the root: empty, no backslash

    ASSERT_EQ(DosSetDefaultDisk(3), NO_ERROR);  // back to C: and its directory
    EXPECT_EQ(Cwd(), t.Host("c/here"));
    char full[260];
    ASSERT_EQ(FullPath("D:one\\..\\x", full, sizeof full), NO_ERROR);
    EXPECT_STREQ(full, "D:\\x");
    // "D:\one" needs 7 bytes with its null, and 5 are offered.
    EXPECT_EQ(FullPath("D:\\one", full, 5), ERROR_BUFFER_OVERFLOW);
}

TEST_F(Drives, ChangeErrors) {
    FixtureTree t;
    t.File("file.txt", "x");
    ASSERT_TRUE(DrivesInit(("D=" + t.root + ";G=" + t.Host("gone")).c_str(), nullptr));
    EXPECT_EQ(DosSetCurrentDir(t.Kalvo("missing").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetCurrentDir(t.Kalvo("file.txt").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosSetCurrentDir("Q:\\"), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSetDefaultDisk(17), ERROR_INVALID_DRIVE);  // Q: unmapped
    EXPECT_EQ(DosSetDefaultDisk(0), ERROR_INVALID_DRIVE);
    EXPECT_EQ(CurrentDriveLetter(), 'C');
    // A mapped drive whose root is missing becomes current like a drive
    // without medium; the search that proves it readable fails.
    EXPECT_EQ(DosSetDefaultDisk(7), NO_ERROR);
    EXPECT_EQ(CurrentDriveLetter(), 'G');
    HDIR h = HDIR_SYSTEM;
    FILEFINDBUF3 buf;
    uint32_t count = 1;
    // The pattern has no drive, so it is looked up on G:, whose root does not exist. The count
    // goes in as the entries wanted and comes back as those found.
    EXPECT_EQ(DosFindFirst("*.*", &h, 0x16, &buf, sizeof buf, &count, FIL_STANDARD), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(count, 0u);
}

TEST_F(Drives, VanishedCurrentDirectoryFallsBackToTheRoot) {
    FixtureTree t;
    t.Dir("d/sub");
    ASSERT_TRUE(DrivesInit(("D=" + t.Host("d")).c_str(), nullptr));
    ASSERT_EQ(DosSetCurrentDir("D:\\sub"), NO_ERROR);
    // D: is not the current drive, so the process is not inside the directory, and the table still
    // holds \sub. The switch to D: has to notice the loss, enter the root and record it as D:'s
    // directory.
    ASSERT_EQ(rmdir(t.Host("d/sub").c_str()), 0);
    ASSERT_EQ(DosSetDefaultDisk(4), NO_ERROR);
    EXPECT_EQ(DriveCurrentDir('D'), "\\");
    EXPECT_EQ(Cwd(), t.Host("d"));
}

}  // namespace
