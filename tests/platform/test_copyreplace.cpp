// What a copy keeps of what it replaces and of its source: data only as far
// as the source reaches while it is read, the old target's owner, group,
// mode and hard links, the link in the target's place, devices written to,
// the user's right to write the target, targets ending in a separator and
// paths longer than KALVO holds.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

constexpr off_t kMiB = 1024 * 1024;
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// Bytes that differ from block to block, so that a piece in the wrong place
// shows.
std::string Pattern(size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i / 4093 + i) % 26);
    return s;
}

struct stat StatOf(const std::string& host) {
    struct stat st {};
    EXPECT_EQ(lstat(host.c_str(), &st), 0) << host;
    return st;
}

bool NoTemporaries(const FixtureTree& t) {
    for (const auto& line : t.List())
        if (line.find(".kalvo-") != std::string::npos) return false;
    return true;
}

// Runs work in a child process as nobody:nogroup and gives its return code;
// -1 when the child could not become nobody.
int AsNobody(const std::function<APIRET()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0) _exit(255);
        _exit(static_cast<int>(work()));
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -2;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

class CopyReplace : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    APIRET Copy(const std::string& from, const std::string& to, const CopyProgress* progress = nullptr) {
        return DosCopy(t.Kalvo(from).c_str(), t.Kalvo(to).c_str(), DCPY_EXISTING, progress);
    }
    FixtureTree t;
};

// A hook that changes the source's size once the copy is under way, as log
// rotation by copytruncate or a writer appending to it does.
struct SourceChanger {
    std::string host;
    off_t newSize = 0;
    bool done = false;
    CopyProgress hook{Step, this};
    static bool Step(void* context, const CopyStatus& status) {
        auto* c = static_cast<SourceChanger*>(context);
        if (!c->done && status.fileDone >= static_cast<uint64_t>(kMiB)) {
            c->done = true;
            EXPECT_EQ(truncate(c->host.c_str(), c->newSize), 0);
        }
        return true;
    }
};

TEST_F(CopyReplace, ACopyEndsWhereItsSourceEndedAndSaysTheSourceChanged) {
    const std::string data = Pattern(3 * kMiB);
    struct Case {
        const char* what;
        off_t newSize;
        off_t expected;  // the copy's length; its bytes are data's first ones
    };
    const Case cases[] = {
        {"cut in the middle of a block", 3 * kMiB / 2, 3 * kMiB / 2},
        // The first block was read before the cut; what was read is kept.
        {"emptied", 0, kMiB},
        // Grown: the copy holds the size it began with.
        {"grown", 4 * kMiB, 3 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.File("big.log", data);
        SourceChanger changer{t.Host("big.log"), c.newSize};
        EXPECT_EQ(Copy("big.log", "copy.log", &changer.hook), ERROR_SOURCE_CHANGED);
        EXPECT_TRUE(changer.done);
        const std::string copied = t.Read("copy.log");
        EXPECT_EQ(copied.size(), static_cast<size_t>(c.expected));
        EXPECT_TRUE(copied == data.substr(0, static_cast<size_t>(c.expected)));
        EXPECT_TRUE(NoTemporaries(t));
    }

    // A source that stays as it is gives a plain success, a trailing hole
    // included.
    ASSERT_TRUE(t.Sparse("sparse.bin", "head" + std::string(2 * kMiB, '\0')));
    EXPECT_EQ(Copy("sparse.bin", "sparse.copy"), NO_ERROR);
    EXPECT_EQ(t.Read("sparse.copy"), "head" + std::string(2 * kMiB, '\0'));
}

// A move between file systems removes its source only when the copy holds
// all of it: a source that changed meanwhile stays, and its copy goes.
TEST_F(CopyReplace, AMoveAcrossFileSystemsWhoseSourceChangedIsUndone) {
    struct stat here {}, shm {};
    if (stat("/dev/shm", &shm) != 0 || stat(t.root.c_str(), &here) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    FixtureTree other("/dev/shm");
    const std::string data = Pattern(3 * kMiB);
    t.File("big.log", data);
    SourceChanger changer{t.Host("big.log"), 3 * kMiB / 2};
    EXPECT_EQ(DosMove(t.Kalvo("big.log").c_str(), other.Kalvo("big.log").c_str(), &changer.hook),
              ERROR_SOURCE_CHANGED);
    EXPECT_TRUE(changer.done);
    EXPECT_TRUE(t.Read("big.log") == data.substr(0, 3 * kMiB / 2));
    EXPECT_TRUE(other.List().empty());
}

TEST_F(CopyReplace, AReplacedFileKeepsItsOwnerGroupModeAndLinks) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to nobody needs root";
    t.File("src.txt", "new content, longer than the old");
    t.Mode("src.txt", 0644);
    struct Case {
        const char* what;
        bool hardLinked;
    };
    for (const Case c : {Case{"single name", false}, Case{"hard-linked", true}}) {
        SCOPED_TRACE(c.what);
        t.File("target.txt", "old");
        ASSERT_EQ(chown(t.Host("target.txt").c_str(), kNobody, kNogroup), 0);
        t.Mode("target.txt", 0660);
        if (c.hardLinked) {
            ASSERT_EQ(link(t.Host("target.txt").c_str(), t.Host("hardlink.txt").c_str()), 0);
        }
        const ino_t before = StatOf(t.Host("target.txt")).st_ino;

        ASSERT_EQ(Copy("src.txt", "target.txt"), NO_ERROR);
        const struct stat st = StatOf(t.Host("target.txt"));
        EXPECT_EQ(t.Read("target.txt"), "new content, longer than the old");
        EXPECT_EQ(st.st_uid, kNobody);
        EXPECT_EQ(st.st_gid, kNogroup);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        if (c.hardLinked) {
            // Written in place: every name sees the new content.
            EXPECT_EQ(st.st_ino, before);
            EXPECT_EQ(st.st_nlink, 2u);
            EXPECT_EQ(t.Read("hardlink.txt"), "new content, longer than the old");
            // Shorter content leaves no tail of the old one.
            t.File("short.txt", "tiny");
            ASSERT_EQ(Copy("short.txt", "hardlink.txt"), NO_ERROR);
            EXPECT_EQ(t.Read("target.txt"), "tiny");
            ASSERT_EQ(unlink(t.Host("hardlink.txt").c_str()), 0);
            ASSERT_EQ(unlink(t.Host("short.txt").c_str()), 0);
        } else {
            // The ordinary case stays an atomic replace by a new file.
            EXPECT_NE(st.st_ino, before);
        }
        EXPECT_TRUE(NoTemporaries(t));
    }
}

TEST_F(CopyReplace, AUserMayNotReplaceWhatTheyMayNotWriteOrNotGiveBack) {
    if (geteuid() != 0) GTEST_SKIP() << "the test makes its user by leaving root";
    // A directory nobody may write, holding files of root's and of nobody's.
    t.Mode("", 0777);
    t.File("src.txt", "from nobody");
    t.Mode("src.txt", 0644);
    t.File("roots-644.txt", "root's, read-only to others");
    t.Mode("roots-644.txt", 0644);
    t.File("roots-666.txt", "root's, writable by all");
    t.Mode("roots-666.txt", 0666);
    t.File("nobodys.txt", "nobody's");
    ASSERT_EQ(chown(t.Host("nobodys.txt").c_str(), kNobody, kNogroup), 0);
    t.Mode("nobodys.txt", 0600);
    const std::string root = t.root;
    if (AsNobody([&] { return access(root.c_str(), W_OK | X_OK) == 0 ? NO_ERROR : ERROR_ACCESS_DENIED; }) != 0)
        GTEST_SKIP() << "nobody cannot become a user of the fixture directory here";

    struct Case {
        const char* target;
        int rc;
        const char* content;  // the target's afterwards
        uid_t owner;
    };
    const Case cases[] = {
        {"roots-644.txt", ERROR_ACCESS_DENIED, "root's, read-only to others", 0},
        // Writable, but its replacement could not be root's again.
        {"roots-666.txt", ERROR_ACCESS_DENIED, "root's, writable by all", 0},
        {"nobodys.txt", NO_ERROR, "from nobody", kNobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const int rc = AsNobody([&] { return Copy("src.txt", c.target); });
        if (rc == -1) GTEST_SKIP() << "cannot become nobody here";
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(t.Read(c.target), c.content);
        EXPECT_EQ(StatOf(t.Host(c.target)).st_uid, c.owner);
    }
    EXPECT_EQ(StatOf(t.Host("nobodys.txt")).st_mode & 07777, 0600u);
    EXPECT_TRUE(NoTemporaries(t));
}

TEST_F(CopyReplace, ALinkToAFileStaysAndTheFileItNamesIsReplaced) {
    t.File("src.txt", "new content");
    t.File("real/victim.txt", "old");
    t.Mode("real/victim.txt", 0640);
    t.Link("via", "real/victim.txt");
    t.Link("via2", "via");
    for (const char* link : {"via", "via2"}) {
        SCOPED_TRACE(link);
        t.File("real/victim.txt", "old");
        ASSERT_EQ(Copy("src.txt", link), NO_ERROR);
        EXPECT_EQ(t.Read("real/victim.txt"), "new content");
        EXPECT_EQ(StatOf(t.Host("real/victim.txt")).st_mode & 07777, 0640u);
    }
    EXPECT_EQ(t.List(), (std::vector<std::string>{"real/", "real/victim.txt 11", "src.txt 11",
                                                  "via -> real/victim.txt", "via2 -> via"}));
    // A link that leads nowhere is replaced by the copy.
    t.Link("dangling", "gone");
    ASSERT_EQ(Copy("src.txt", "dangling"), NO_ERROR);
    EXPECT_EQ(t.Read("dangling"), "new content");
    EXPECT_FALSE(t.Exists("gone"));
}

TEST_F(CopyReplace, ACharacterDeviceIsWrittenTo) {
    struct stat null {};
    if (stat("/dev/null", &null) != 0 || !S_ISCHR(null.st_mode)) GTEST_SKIP() << "no /dev/null here";
    t.File("src.txt", Pattern(3 * kMiB / 2));
    t.Link("to-null", "/dev/null");
    EXPECT_EQ(DosCopy(t.Kalvo("src.txt").c_str(), "C:\\dev\\null", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(Copy("src.txt", "to-null"), NO_ERROR);
    EXPECT_TRUE(S_ISCHR(StatOf("/dev/null").st_mode));
    EXPECT_EQ(StatOf("/dev/null").st_rdev, null.st_rdev);
    EXPECT_EQ(t.List(), (std::vector<std::string>{"src.txt 1572864", "to-null -> /dev/null"}));
}

TEST_F(CopyReplace, ATargetEndingInASeparatorMustBeADirectory) {
    t.File("src.txt", "source");
    t.File("victim.txt", "victim");
    t.Dir("out");
    struct Case {
        const char* target;
        APIRET copy;  // DosCopy of src.txt
        APIRET move;  // DosMove of src.txt
    };
    const Case cases[] = {
        {"victim.txt\\", ERROR_NOT_A_DIRECTORY, ERROR_NOT_A_DIRECTORY},
        {"victim.txt/", ERROR_NOT_A_DIRECTORY, ERROR_NOT_A_DIRECTORY},
        {"newname\\", ERROR_NOT_A_DIRECTORY, ERROR_NOT_A_DIRECTORY},
        {"newname/", ERROR_NOT_A_DIRECTORY, ERROR_NOT_A_DIRECTORY},
        {"victim.txt\\sub\\", ERROR_NOT_A_DIRECTORY, ERROR_NOT_A_DIRECTORY},
        // An existing directory is one: a file is not copied or moved onto it.
        {"out\\", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    };
    const auto before = t.List();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const std::string target = t.Kalvo("") + "\\" + c.target;
        EXPECT_EQ(DosCopy(t.Kalvo("src.txt").c_str(), target.c_str(), DCPY_EXISTING), c.copy);
        EXPECT_EQ(DosMove(t.Kalvo("src.txt").c_str(), target.c_str()), c.move);
        EXPECT_EQ(t.List(), before);
    }
    EXPECT_EQ(t.Read("victim.txt"), "victim");
    // A directory source may be copied into a directory named so.
    t.File("tree/a.txt", "a");
    EXPECT_EQ(Copy("tree", "out\\"), NO_ERROR);
    EXPECT_EQ(t.Read("out/a.txt"), "a");
}

TEST_F(CopyReplace, PathsLongerThanKalvoHoldsAreRefusedBeforeAnythingIsDone) {
    // A directory whose KALVO path is 252 characters: its entries' paths are
    // longer than 255.
    std::string rel;
    while (t.Kalvo(rel).size() < 252) {
        const size_t room = 252 - t.Kalvo(rel).size() - 1;
        rel += (rel.empty() ? "" : "/") + std::string(std::min<size_t>(room ? room : 1, 60), 'd');
    }
    ASSERT_EQ(t.Kalvo(rel).size(), 252u);
    t.File(rel + "/file1", "one");
    t.File(rel + "/fi", "cut");
    t.File("short.txt", "short");
    const auto before = t.List();
    const std::string dir = t.Kalvo(rel) + "\\";
    EXPECT_EQ(DosCopy((dir + "file1").c_str(), (dir + "file2").c_str(), DCPY_EXISTING), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosCopy(t.Kalvo("short.txt").c_str(), (dir + "file2").c_str(), DCPY_EXISTING),
              ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosCopy((dir + "file1").c_str(), t.Kalvo("copy.txt").c_str(), DCPY_EXISTING),
              ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosMove((dir + "file1").c_str(), (dir + "file2").c_str()), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosMove(t.Kalvo("short.txt").c_str(), (dir + "file2").c_str()), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(DosCreateDir((dir + "newdir").c_str(), nullptr), ERROR_FILENAME_EXCED_RANGE);
    EXPECT_EQ(t.List(), before);
    // 255 characters still do.
    EXPECT_EQ(DosCopy(t.Kalvo("short.txt").c_str(), (dir + "ab").c_str(), DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(t.Read(rel + "/ab"), "short");
}

}  // namespace
