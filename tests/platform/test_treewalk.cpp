// Tree walks that another process cannot redirect: a directory renamed
// away or replaced by a link while a copy or a walk runs is left alone, a
// copy into the source's own tree is found by identity whatever path names
// it (a link on the way, a bind mount), and a tree copy goes on past the
// entries it cannot copy and names them.
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/treewalk.h"
#include "support/fixture_tree.h"

namespace {

using Strings = std::vector<std::string>;

class TreeWalk : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    void Rename(const std::string& from, const std::string& to) const {
        ASSERT_EQ(rename(t.Host(from).c_str(), t.Host(to).c_str()), 0) << from << " -> " << to;
    }
    FixtureTree t;
};

// The swap another process makes at the moment the copy asks its hook
// before the first entry: the subdirectory goes away and something else
// takes its name.
struct Swap {
    const FixtureTree* t;
    bool link;  // a link to the victim, else the victim directory itself
    int calls = 0;
    static bool Step(void* context, const CopyStatus&) {
        auto* s = static_cast<Swap*>(context);
        if (++s->calls == 1) {
            EXPECT_EQ(rename(s->t->Host("src/sub").c_str(), s->t->Host("moved").c_str()), 0);
            if (s->link)
                EXPECT_EQ(symlink(s->t->Host("victim").c_str(), s->t->Host("src/sub").c_str()), 0);
            else
                EXPECT_EQ(rename(s->t->Host("victim").c_str(), s->t->Host("src/sub").c_str()), 0);
        }
        return true;
    }
};

TEST_F(TreeWalk, ACopyLeavesADirectorySwappedUnderItAloneAndNamesIt) {
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link in its place" : "another directory in its place");
        FixtureTree w;
        w.File("src/sub/own.txt", "own");
        w.File("victim/secret.txt", "secret");
        Swap swap{&w, link};
        std::vector<std::string> failed;
        CopyProgress hook;
        hook.step = Swap::Step;
        hook.context = &swap;
        hook.failed = &failed;
        EXPECT_EQ(DosCopy(w.Kalvo("src").c_str(), w.Kalvo("dst").c_str(), DCPY_EXISTING, &hook),
                  ERROR_ENTRY_CHANGED);
        EXPECT_EQ(failed, Strings{"sub"});
        // Nothing of the victim reached the copy, and nothing changed there.
        EXPECT_FALSE(w.Exists("dst/sub"));
        EXPECT_EQ(w.Read(link ? "victim/secret.txt" : "src/sub/secret.txt"), "secret");
        EXPECT_EQ(w.Read("moved/own.txt"), "own");
    }
}

TEST_F(TreeWalk, ATreeCopyGoesOnPastWhatItCannotWriteAndNamesEachPlace) {
    t.File("src/a.txt", "a");
    t.File("src/in/b.txt", "b");
    t.File("src/in/deeper/c.txt", "c");
    t.File("src/z.txt", "z");
    t.Dir("dst/in");
    // The target's own subdirectory refuses new names, even to root.
    int fd = open(t.Host("dst/in").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags)) == 0;
    if (!immutable) {
        close(fd);
        GTEST_SKIP() << "no immutable flag here";
    }
    std::vector<std::string> failed;
    CopyProgress hook;
    hook.failed = &failed;
    const APIRET rc = DosCopy(t.Kalvo("src").c_str(), t.Kalvo("dst").c_str(), DCPY_EXISTING, &hook);
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
    std::sort(failed.begin(), failed.end());
    EXPECT_EQ(failed, (Strings{"in\\b.txt", "in\\deeper"}));
    EXPECT_EQ(t.Read("dst/a.txt"), "a");
    EXPECT_EQ(t.Read("dst/z.txt"), "z");
}

// The target reached through a second path to the source: a link to it on
// the way, which always works, and a bind mount where mounting is allowed.
TEST_F(TreeWalk, IntoItselfIsFoundThroughASecondPathBeforeAnythingIsWritten) {
    t.File("src/sub/f.txt", "f");
    t.Link("alias", "src");
    const Strings before = t.List("src");
    EXPECT_EQ(DosCopy(t.Kalvo("src").c_str(), t.Kalvo("alias/sub/copy").c_str(), DCPY_EXISTING),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCopy(t.Kalvo("src").c_str(), t.Kalvo("alias/new/deeper").c_str(), DCPY_EXISTING),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosMove(t.Kalvo("src").c_str(), t.Kalvo("alias/sub/moved").c_str()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(t.List("src"), before);
    // A sibling that only starts with the same letters is another directory.
    EXPECT_EQ(DosCopy(t.Kalvo("src").c_str(), t.Kalvo("src2").c_str(), DCPY_EXISTING), NO_ERROR);
    EXPECT_EQ(t.Read("src2/sub/f.txt"), "f");

    // The bind mount is made in a mount namespace of a child's own, so that
    // nothing of it outlives the test.
    t.Dir("mnt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(t.Host("src").c_str(), t.Host("mnt").c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(77);
        const APIRET copy = DosCopy(t.Kalvo("src").c_str(), t.Kalvo("mnt/sub/copy").c_str(), DCPY_EXISTING);
        const APIRET move = DosMove(t.Kalvo("src").c_str(), t.Kalvo("mnt/sub/moved").c_str());
        struct stat st;
        const bool untouched = lstat(t.Host("src/sub/copy").c_str(), &st) != 0 &&
                               lstat(t.Host("src/sub/moved").c_str(), &st) != 0;
        _exit(copy == ERROR_INVALID_PARAMETER && move == ERROR_INVALID_PARAMETER && untouched ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "bind mounts are refused here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a copy or move through the bind mount was not refused";
    EXPECT_EQ(t.List("src"), before);
}

TEST_F(TreeWalk, ALevelOpensOnlyWhileItIsStillTheDirectoryListed) {
    t.File("top/sub/x", "x");
    t.File("victim/v", "v");
    FileIdentity seen;
    bool directory = false;
    ASSERT_EQ(QueryEntryIdentity(t.Kalvo("top").c_str(), &seen, &directory), NO_ERROR);
    EXPECT_TRUE(directory);
    TreeDir top;
    ASSERT_EQ(OpenTreeTop(t.Kalvo("top").c_str(), seen, &top), NO_ERROR);
    std::vector<TreeEntry> entries;
    ASSERT_EQ(ListTreeDir(top, &entries), NO_ERROR);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].directory);

    struct Case {
        const char* what;
        void (*swap)(const FixtureTree&);
    };
    const Case cases[] = {
        {"a link",
         [](const FixtureTree& w) { ASSERT_EQ(symlink(w.Host("victim").c_str(), w.Host("top/sub").c_str()), 0); }},
        {"another directory",
         [](const FixtureTree& w) { ASSERT_EQ(rename(w.Host("victim").c_str(), w.Host("top/sub").c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rename("top/sub", "sub.away");
        c.swap(t);
        TreeDir sub;
        EXPECT_EQ(OpenTreeSub(top, entries[0], &sub), ERROR_ENTRY_CHANGED);
        EXPECT_EQ(sub.fd, -1);
        EXPECT_EQ(RemoveTreeEntry(top, entries[0]), ERROR_ENTRY_CHANGED);
        EXPECT_TRUE(t.Exists("top/sub"));
        // Back as it was for the next case.
        if (c.swap == cases[0].swap) {
            ASSERT_EQ(unlink(t.Host("top/sub").c_str()), 0);
        } else {
            Rename("top/sub", "victim");
        }
        Rename("sub.away", "top/sub");
    }
    // The one listed opens, and goes once emptied.
    TreeDir sub;
    ASSERT_EQ(OpenTreeSub(top, entries[0], &sub), NO_ERROR);
    std::vector<TreeEntry> inner;
    ASSERT_EQ(ListTreeDir(sub, &inner), NO_ERROR);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(RemoveTreeEntry(top, entries[0]), ERROR_ACCESS_DENIED);  // not empty yet
    EXPECT_EQ(RemoveTreeEntry(sub, inner[0]), NO_ERROR);
    CloseTreeDir(&sub);
    EXPECT_EQ(RemoveTreeEntry(top, entries[0]), NO_ERROR);
    CloseTreeDir(&top);
    EXPECT_EQ(RemoveTreeTop(t.Kalvo("top").c_str(), seen), NO_ERROR);
    EXPECT_FALSE(t.Exists("top"));
    EXPECT_EQ(t.Read("victim/v"), "v");

    // The top itself, replaced by a link after it was seen.
    t.Dir("top2");
    ASSERT_EQ(QueryEntryIdentity(t.Kalvo("top2").c_str(), &seen, &directory), NO_ERROR);
    Rename("top2", "top2.away");
    t.Link("top2", t.Host("victim"));
    EXPECT_EQ(OpenTreeTop(t.Kalvo("top2").c_str(), seen, &top), ERROR_ENTRY_CHANGED);
    EXPECT_EQ(RemoveTreeTop(t.Kalvo("top2").c_str(), seen), ERROR_ENTRY_CHANGED);
    EXPECT_EQ(t.Read("victim/v"), "v");
}

}  // namespace
