// Copy, move and delete: replacing only on success, links copied as links,
// trees never copied or moved into themselves, moves between file systems,
// printing, and deletes that never reach through a link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

// Makes every write past `bytes` fail with EFBIG for the scope: a copy that
// runs out of room midway, which root cannot sidestep the way it ignores
// permission bits.
class FileSizeLimit {
public:
    // The old limit is saved before it is changed, and SIGXFSZ is ignored before the limit drops,
    // because its default action would end the test process instead of letting write fail. Just
    // the soft limit is lowered: an ordinary user could not raise a lowered hard limit again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit r = saved_;
        r.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &r), 0);
    }
    // The limit goes back up before the old handler returns, so no write can meet the low limit
    // with the default action in force.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    struct rlimit saved_ {};
    sighandler_t oldHandler_;
};

// Copies write under a name containing ".kalvo-" until they are complete, so such a name in the
// listing means that one was left behind.
bool NoTemporaries(const FixtureTree& t) {
    for (const auto& line : t.List())
        if (line.find(".kalvo-") != std::string::npos) return false;
    return true;
}

// Uses lstat, so a link is described itself and not its target. A failure is recorded but does not
// stop the test, which then sees a zeroed struct.
struct stat StatOf(const std::string& host) {
    struct stat st {};
    EXPECT_EQ(lstat(host.c_str(), &st), 0) << host;
    return st;
}

// readlink adds no terminating null, so the string is built from the returned length. Anything
// that is not a link gives a text that no expected target equals.
std::string ReadLink(const std::string& host) {
    char buf[4096];
    ssize_t n = readlink(host.c_str(), buf, sizeof buf);
    return n < 0 ? "<not a link>" : std::string(buf, static_cast<size_t>(n));
}

// Holds one temporary tree for each test. The calls under test take names made by Kalvo, while the
// checks go straight to the system with names made by Host, so a fault in name translation cannot
// hide itself.
class CopyMove : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    // DCPY_EXISTING permits replacing, so a refusal seen through this helper has some other cause
    // than the target merely existing.
    APIRET Copy(const std::string& from, const std::string& to) {
        return DosCopy(t.Kalvo(from).c_str(), t.Kalvo(to).c_str(), DCPY_EXISTING);
    }
    APIRET Move(const std::string& from, const std::string& to) {
        return DosMove(t.Kalvo(from).c_str(), t.Kalvo(to).c_str());
    }
    FixtureTree t;
};

TEST_F(CopyMove, FileCopyReplacesTheTargetWithContentAndStampKeepingItsMode) {
    t.File("src.txt", "new content", LocalTime(2015, 7, 8, 9, 10, 12));
    t.Mode("src.txt", 0750);
    t.File("dst.txt", "old");
    t.Mode("dst.txt", 0640);
    ASSERT_EQ(Copy("src.txt", "dst.txt"), NO_ERROR);
    EXPECT_EQ(t.Read("dst.txt"), "new content");
    // The two files start with different modes, so 0640 shows that the target's own mode survived
    // and 0750 would show that the source's was taken.
    EXPECT_EQ(StatOf(t.Host("dst.txt")).st_mode & 07777, 0640u);
    EXPECT_EQ(StatOf(t.Host("dst.txt")).st_mtime, LocalTime(2015, 7, 8, 9, 10, 12));
    EXPECT_EQ(t.Read("src.txt"), "new content");
    // A new file takes the source's mode.
    ASSERT_EQ(Copy("src.txt", "new.txt"), NO_ERROR);
    EXPECT_EQ(StatOf(t.Host("new.txt")).st_mode & 07777, 0750u);
    EXPECT_TRUE(NoTemporaries(t));
}

TEST_F(CopyMove, FailedCopyLeavesTheOldTargetAndNoTemporary) {
    t.File("src.bin", std::string(256 * 1024, 'n'));
    t.File("dst.bin", "old target");
    {
        // The limit lets a quarter of the 256 KiB through, so the copy fails midway and not at its
        // start. It holds for the whole process, so the scope must end before the fixture writes
        // its next large file.
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(Copy("src.bin", "dst.bin"), ERROR_DISK_FULL);
    }
    EXPECT_EQ(t.Read("dst.bin"), "old target");
    EXPECT_TRUE(NoTemporaries(t));

    // The same in a tree: the file that failed keeps its old version.
    t.File("tree/a.bin", std::string(256 * 1024, 'a'));
    t.File("out/a.bin", "old a");
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(Copy("tree", "out"), ERROR_DISK_FULL);
    }
    EXPECT_EQ(t.Read("out/a.bin"), "old a");
    EXPECT_TRUE(NoTemporaries(t));
}

// A signal that ends the process in the middle of a copy: its handler
// removes the temporary file. The size limit raises SIGXFSZ at a fixed point
// inside the copy, with the temporary half written.
TEST_F(CopyMove, ASignalHandlerRemovesTheTemporaryOfAKilledCopy) {
    t.File("src.bin", std::string(256 * 1024, 'n'));
    t.File("dst.bin", "old target");
    t.File("tree/a.bin", std::string(256 * 1024, 'a'));
    for (const char* source : {"src.bin", "tree"}) {
        SCOPED_TRACE(source);
        const std::string from = t.Kalvo(source), to = t.Kalvo(std::string(source) == "tree" ? "out" : "dst.bin");
        // The signal has to end a process, so the copy runs in a child; the lowered limit and the
        // handler stay there too. The names are built before the fork.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The handler interrupts the copy inside a write, so RemoveCopyTemporary has to work
            // from whatever the copy had recorded by then. _exit leaves without running
            // destructors or exit handlers, which belong to the parent.
            signal(SIGXFSZ, [](int) {
                RemoveCopyTemporary();
                _exit(3);
            });
            struct rlimit r {};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = 64 * 1024;
            setrlimit(RLIMIT_FSIZE, &r);
            DosCopy(from.c_str(), to.c_str(), DCPY_EXISTING);
            // Reached when the copy returns without the signal; status 0 then fails the check for
            // 3 below.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3) << "the copy was not stopped by the signal";
        EXPECT_TRUE(NoTemporaries(t));
        EXPECT_EQ(t.Read("dst.bin"), "old target");
    }
}

TEST_F(CopyMove, UnreadableSourceLeavesTheTarget) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
    t.File("secret", "s");
    t.Mode("secret", 0);
    t.File("dst", "old");
    EXPECT_EQ(Copy("secret", "dst"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(t.Read("dst"), "old");
    EXPECT_TRUE(NoTemporaries(t));
}

TEST_F(CopyMove, SparseFileCopiesItsSizeWithoutFillingTheDisk) {
    // 6 GiB does not fit in 32 bits: cut to that width it would become 2 GiB, so a narrow size or
    // offset anywhere in the copy shows up.
    const off_t size = static_cast<off_t>(6ull << 30);
    t.Sized("big", size);
    ASSERT_EQ(truncate(t.Host("big").c_str(), size), 0);
    {
        FILE* f = fopen(t.Host("big").c_str(), "r+");
        ASSERT_NE(f, nullptr);
        // Four bytes written at size - 4 end exactly at size, so the file keeps its length and has
        // data after a long hole.
        fseeko(f, size - 4, SEEK_SET);
        fputs("END!", f);
        fclose(f);
    }
    ASSERT_EQ(Copy("big", "copy"), NO_ERROR);
    struct stat st = StatOf(t.Host("copy"));
    EXPECT_EQ(st.st_size, size);
    // st_blocks counts units of 512 bytes. The bound is 16 MiB, while a hole copied as zeros would
    // take about 6 GiB.
    EXPECT_LT(st.st_blocks * 512, 16 << 20);
    HFILE h;
    uint64_t got = 0;
    ASSERT_EQ(DosOpenRead(t.Kalvo("copy").c_str(), &h, &got), NO_ERROR);
    EXPECT_EQ(got, static_cast<uint64_t>(size));
    uint64_t pos = 0;
    ASSERT_EQ(DosSetFilePtr(h, size - 4, FILE_BEGIN, &pos), NO_ERROR);
    char tail[8] = {};
    uint32_t n = 0;
    // The buffer has room for 8 bytes but 4 remain before the end, so n must come back as 4.
    ASSERT_EQ(DosRead(h, tail, sizeof tail, &n), NO_ERROR);
    EXPECT_EQ(std::string(tail, n), "END!");
    EXPECT_EQ(DosClose(h), NO_ERROR);
}

TEST_F(CopyMove, TreeCopyKeepsLinksAsLinksAndMergesIntoAnExistingDirectory) {
    t.File("outside.txt", "outside");
    t.File("tree/a.txt", "a");
    t.File("tree/sub/b.txt", "b", LocalTime(2019, 1, 2, 3, 4, 6));
    t.Dir("tree/empty");
    // The link's text has to be copied as it stands: relative to the new tree, it then names the
    // copied b.txt.
    t.Link("tree/rel", "sub/b.txt");
    t.Link("tree/abs", t.Host("outside.txt"));
    t.Link("tree/dirlink", t.root);  // followed, this would copy the tree into itself
    // Nothing can be opened through this link, so a copy that followed links would fail on it.
    t.Link("tree/dangling", "no/such");
    ASSERT_EQ(Copy("tree", "copy"), NO_ERROR);
    EXPECT_EQ(t.List("copy"), t.List("tree"));
    EXPECT_EQ(ReadLink(t.Host("copy/abs")), t.Host("outside.txt"));
    EXPECT_EQ(ReadLink(t.Host("copy/dirlink")), t.root);
    EXPECT_EQ(StatOf(t.Host("copy/sub/b.txt")).st_mtime, LocalTime(2019, 1, 2, 3, 4, 6));
    EXPECT_EQ(t.Read("outside.txt"), "outside");

    // Into an existing directory: merged, existing files replaced, others kept.
    t.File("merge/a.txt", "old a");
    t.File("merge/mine.txt", "mine");
    ASSERT_EQ(Copy("tree", "merge"), NO_ERROR);
    EXPECT_EQ(t.Read("merge/a.txt"), "a");
    EXPECT_EQ(t.Read("merge/mine.txt"), "mine");
    EXPECT_EQ(ReadLink(t.Host("merge/rel")), "sub/b.txt");
    EXPECT_TRUE(NoTemporaries(t));
}

TEST_F(CopyMove, CopyIntoItselfOrOntoItselfIsRefusedWithNothingWritten) {
    t.File("tree/sub/f.txt", "f");
    t.File("file.txt", "x");
    t.Link("tolink", "file.txt");
    // Taken once before the refused calls and compared after them, so a directory or file made
    // before a refusal would be noticed.
    const auto before = t.List();
    EXPECT_EQ(Copy("tree", "tree/sub/copy"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Copy("tree", "tree"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Copy("tree", "tree/sub"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Copy("file.txt", "file.txt"), ERROR_INVALID_PARAMETER);
    // The names differ but the link leads to the source, so the check has to compare the files and
    // not their names. Replacing the target through the link would destroy the source.
    EXPECT_EQ(Copy("file.txt", "tolink"), ERROR_INVALID_PARAMETER);
    // The dots reduce this to tree\new, which is inside the source; the check must hold for the
    // resolved path.
    EXPECT_EQ(DosCopy(t.Kalvo("tree").c_str(), (t.Kalvo("tree") + "\\sub\\..\\.\\new").c_str(), DCPY_EXISTING),
              ERROR_INVALID_PARAMETER);
    // A file onto a directory and a directory onto a file are refused too.
    EXPECT_EQ(Copy("file.txt", "tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Copy("tree", "file.txt"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(t.Read("file.txt"), "x");
}

TEST_F(CopyMove, PrinterNamesGoToThePrintCommand) {
    const char* oldPath = getenv("PATH");
    // Copied into a string because setenv may make the pointer from getenv invalid.
    const std::string savedPath = oldPath ? oldPath : "";
    t.File("doc.txt", "print me");
    t.Dir("bin");
    // A stand-in lpr that records its arguments and the file it was given.
    t.File("bin/lpr", "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + t.Host("args") + "\"\n/bin/cat \"$1\" > \"" +
                          t.Host("printed") + "\"\n");
    t.Mode("bin/lpr", 0755);
    setenv("PATH", t.Host("bin").c_str(), 1);
    EXPECT_EQ(DosCopy(t.Kalvo("doc.txt").c_str(), "LPT1", DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(t.Read("printed"), "print me");
    // The script ends each argument with a bar, so one path and one bar mean that lpr got exactly
    // one argument, and as a host path.
    EXPECT_EQ(t.Read("args"), t.Host("doc.txt") + "|");
    // A printer name counts in lower case and behind a directory too, so this prints and makes no
    // file named prn.
    EXPECT_EQ(DosCopy(t.Kalvo("doc.txt").c_str(), (t.Kalvo("bin") + "\\prn").c_str(), DCPY_EXISTING), NO_ERROR);
    EXPECT_FALSE(t.Exists("bin/prn"));
    EXPECT_FALSE(t.Exists("LPT1"));

    t.File("bin/lpr", "#!/bin/sh\nexit 3\n");
    // The command was found and ran but gave a nonzero status, which is reported differently from
    // finding no command at all, as in the LPT3: case.
    EXPECT_EQ(DosCopy(t.Kalvo("doc.txt").c_str(), "lpt2", DCPY_EXISTING), ERROR_NOT_READY);
    setenv("PATH", t.Host("nothing-here").c_str(), 1);
    EXPECT_EQ(DosCopy(t.Kalvo("doc.txt").c_str(), "LPT3:", DCPY_EXISTING), ERROR_NO_PRINT_COMMAND);
    setenv("PATH", savedPath.c_str(), 1);
    // "LPT10" is an ordinary name.
    EXPECT_EQ(DosCopy(t.Kalvo("doc.txt").c_str(), t.Kalvo("LPT10").c_str(), DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(t.Read("LPT10"), "print me");
}

TEST_F(CopyMove, MoveRenamesButNeverReplaces) {
    t.File("a.txt", "a");
    t.File("b.txt", "b");
    t.File("dir/in.txt", "in");
    // The system's rename would silently replace b.txt, so the move has to refuse an existing
    // target itself.
    EXPECT_EQ(Move("a.txt", "b.txt"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(t.Read("a.txt"), "a");
    EXPECT_EQ(t.Read("b.txt"), "b");
    EXPECT_EQ(Move("a.txt", "dir/moved.txt"), NO_ERROR);
    EXPECT_FALSE(t.Exists("a.txt"));
    EXPECT_EQ(t.Read("dir/moved.txt"), "a");
    EXPECT_EQ(Move("dir", "dir/sub"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Move("dir", "dir"), ERROR_INVALID_PARAMETER);
    // A missing source and a missing target directory give different codes, though rename reports
    // ENOENT for both.
    EXPECT_EQ(Move("none", "x"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Move("b.txt", "nodir/x"), ERROR_PATH_NOT_FOUND);
    t.Link("link", "b.txt");
    ASSERT_EQ(Move("link", "link2"), NO_ERROR);  // the link moves, not its target
    EXPECT_EQ(ReadLink(t.Host("link2")), "b.txt");
    EXPECT_EQ(t.Read("b.txt"), "b");
}

// Adds a second tree on /dev/shm, so that a move from t to other cannot be a rename and has to
// copy and then delete.
class CrossDevice : public CopyMove {
protected:
    // Device numbers decide whether the two places are different file systems. GTEST_SKIP returns
    // from SetUp, so other stays null, but the test body does not run then.
    void SetUp() override {
        CopyMove::SetUp();
        struct stat a {}, b {};
        if (stat("/dev/shm", &b) != 0 || stat(t.root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
            GTEST_SKIP() << "/dev/shm is not a file system of its own here";
        other = std::make_unique<FixtureTree>("/dev/shm");
    }
    std::unique_ptr<FixtureTree> other;
};

TEST_F(CrossDevice, MoveBetweenFileSystemsCopiesThenRemovesTheSource) {
    t.File("tree/a.txt", "a", LocalTime(2018, 4, 5, 6, 7, 8));
    t.Mode("tree/a.txt", 0600);
    t.File("tree/deep/b.txt", "b");
    t.Link("tree/link", "deep/b.txt");
    t.File("single.txt", "single");
    const auto listed = t.List("tree");
    ASSERT_EQ(DosMove(t.Kalvo("tree").c_str(), (other->Kalvo("") + "\\moved").c_str()), NO_ERROR);
    EXPECT_FALSE(t.Exists("tree"));
    EXPECT_EQ(other->List("moved"), listed);
    EXPECT_EQ(ReadLink(other->Host("moved/link")), "deep/b.txt");
    // The moved files are new ones on the other file system, so mode and time are right only if
    // the move carries them over; a rename would keep them by itself.
    EXPECT_EQ(StatOf(other->Host("moved/a.txt")).st_mode & 07777, 0600u);
    EXPECT_EQ(StatOf(other->Host("moved/a.txt")).st_mtime, LocalTime(2018, 4, 5, 6, 7, 8));

    ASSERT_EQ(DosMove(t.Kalvo("single.txt").c_str(), other->Kalvo("single.txt").c_str()), NO_ERROR);
    EXPECT_FALSE(t.Exists("single.txt"));
    EXPECT_EQ(other->Read("single.txt"), "single");
    // Across file systems too an existing target is kept.
    t.File("again.txt", "again");
    // The same code as for a move within one file system, so a caller need not know where the
    // target lies.
    EXPECT_EQ(DosMove(t.Kalvo("again.txt").c_str(), other->Kalvo("single.txt").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(other->Read("single.txt"), "single");
    EXPECT_EQ(t.Read("again.txt"), "again");
}

TEST_F(CrossDevice, FailedMoveLeavesTheSourceWholeAndNoTarget) {
    t.File("tree/small.txt", "small");
    // Beside a file under the 64 KiB limit, this one exceeds it, so part of the tree may already
    // have arrived when the move fails.
    t.File("tree/sub/large.bin", std::string(256 * 1024, 'L'));
    t.File("large.bin", std::string(256 * 1024, 'F'));
    const auto before = t.List();
    {
        FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(DosMove(t.Kalvo("tree").c_str(), other->Kalvo("moved").c_str()), ERROR_DISK_FULL);
        EXPECT_EQ(DosMove(t.Kalvo("large.bin").c_str(), other->Kalvo("large.bin").c_str()), ERROR_DISK_FULL);
    }
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(t.Read("tree/sub/large.bin"), std::string(256 * 1024, 'L'));
    // Even small.txt and the directories made for the copy must be gone, while the unchanged
    // listing of t shows that no source was deleted before its copy was complete.
    EXPECT_TRUE(other->List().empty());
}

TEST_F(CopyMove, DeletesNeverReachThroughALink) {
    t.File("target/keep.txt", "keep");
    t.File("file.txt", "f");
    t.Link("filelink", "file.txt");
    t.Link("dirlink", "target");
    EXPECT_EQ(DosDelete(t.Kalvo("filelink").c_str()), NO_ERROR);
    EXPECT_FALSE(t.Exists("filelink"));
    EXPECT_EQ(t.Read("file.txt"), "f");
    EXPECT_TRUE(IsSymbolicLink(t.Kalvo("dirlink").c_str()));
    EXPECT_FALSE(IsSymbolicLink(t.Kalvo("target").c_str()));
    // A missing name is answered with false and not reported as an error.
    EXPECT_FALSE(IsSymbolicLink(t.Kalvo("none").c_str()));
    EXPECT_EQ(DosDeleteDir(t.Kalvo("dirlink").c_str()), NO_ERROR);  // the link goes, as a file
    EXPECT_FALSE(t.Exists("dirlink"));
    EXPECT_EQ(t.Read("target/keep.txt"), "keep");

    // DosDelete refuses a real directory, although DosDeleteDir accepts a link to one above.
    EXPECT_EQ(DosDelete(t.Kalvo("target").c_str()), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosDeleteDir(t.Kalvo("target").c_str()), ERROR_ACCESS_DENIED);  // not empty
    EXPECT_EQ(DosDeleteDir(t.Kalvo("file.txt").c_str()), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(t.Read("target/keep.txt"), "keep");
    // Unlinking needs write permission on the directory and not on the file, so mode 0444 does not
    // stand in the way.
    t.Mode("file.txt", 0444);  // read-only files go, as rm removes them
    EXPECT_EQ(DosDelete(t.Kalvo("file.txt").c_str()), NO_ERROR);
    // The directory has to be emptied first; the next call is the one that was refused above while
    // this file was there.
    EXPECT_EQ(DosDelete(t.Kalvo("target/keep.txt").c_str()), NO_ERROR);
    EXPECT_EQ(DosDeleteDir(t.Kalvo("target").c_str()), NO_ERROR);
    EXPECT_FALSE(t.Exists("target"));

    EXPECT_EQ(DosCreateDir(t.Kalvo("made").c_str(), nullptr), NO_ERROR);
    EXPECT_TRUE(S_ISDIR(StatOf(t.Host("made")).st_mode));
    EXPECT_EQ(DosCreateDir(t.Kalvo("made").c_str(), nullptr), ERROR_ACCESS_DENIED);
}

}  // namespace
