// The progress hook of copies and moves: what it is told block by block and
// entry by entry, and what a copy, a tree copy and a move between file
// systems leave behind when the hook stops them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"
#include "support/fixture_tree.h"

namespace {

// Records every call and says stop at call stopAt (1-based; 0 never) or once
// filesDone reaches stopAtFiles (0 never).
struct Recorder {
    std::vector<CopyStatus> calls;
    size_t stopAt = 0;
    uint32_t stopAtFiles = 0;
    CopyProgress hook{Step, this};

    static bool Step(void* context, const CopyStatus& status) {
        auto* r = static_cast<Recorder*>(context);
        r->calls.push_back(status);
        if (r->stopAt != 0 && r->calls.size() >= r->stopAt) return false;
        return r->stopAtFiles == 0 || status.filesDone < r->stopAtFiles;
    }
};

bool NoTemporaries(const std::vector<std::string>& listing) {
    for (const auto& line : listing)
        if (line.find(".kalvo-") != std::string::npos) return false;
    return true;
}

constexpr size_t kMiB = 1024 * 1024;

class CopyProgressTest : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    APIRET Copy(const std::string& from, const std::string& to, Recorder* r) {
        return DosCopy(t.Kalvo(from).c_str(), t.Kalvo(to).c_str(), DCPY_EXISTING, &r->hook);
    }
    FixtureTree t;
};

TEST_F(CopyProgressTest, AFileCopyReportsEveryBlockAndAStopLeavesTargetAndSourceAsTheyWere) {
    const std::string data(3 * kMiB + 1000, 'd');
    t.File("big.bin", data);
    Recorder all;
    ASSERT_EQ(Copy("big.bin", "copy.bin", &all), NO_ERROR);
    EXPECT_EQ(t.Read("copy.bin"), data);
    // At least one call a MiB, each further on than the last, all inside the
    // file, and the file's own size given with each.
    ASSERT_GE(all.calls.size(), 4u);
    EXPECT_EQ(all.calls.front().fileDone, 0u);
    for (size_t i = 0; i < all.calls.size(); ++i) {
        const CopyStatus& s = all.calls[i];
        EXPECT_EQ(s.fileSize, data.size());
        EXPECT_EQ(s.bytesDone, s.fileDone);
        EXPECT_EQ(s.filesDone, 0u);
        EXPECT_FALSE(s.tree);
        EXPECT_LT(s.fileDone, data.size());
        if (i > 0) {
            EXPECT_GT(s.fileDone, all.calls[i - 1].fileDone);
            EXPECT_LE(s.fileDone - all.calls[i - 1].fileDone, kMiB);
        }
    }

    // Stopped half-way over an existing target: the target keeps its old
    // content, the half-written copy is gone, the source is whole.
    t.File("target.bin", "old");
    const auto before = t.List();
    Recorder stop;
    stop.stopAt = 3;
    EXPECT_EQ(Copy("big.bin", "target.bin", &stop), ERROR_INTERRUPT);
    EXPECT_EQ(stop.calls.size(), 3u);
    EXPECT_GT(stop.calls.back().fileDone, 0u);
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(t.Read("target.bin"), "old");
    EXPECT_EQ(t.Read("big.bin"), data);

    // Stopped before the first block, onto a new name: no file at all.
    Recorder first;
    first.stopAt = 1;
    EXPECT_EQ(Copy("big.bin", "new.bin", &first), ERROR_INTERRUPT);
    EXPECT_EQ(t.List(), before);
}

// A copy that replaces a file is flushed as it goes, with waits and data
// syncs every few MiB: past all of them, with a hole in between, it still
// arrives whole, asks at every block, and a stop late in it leaves the old
// target.
TEST_F(CopyProgressTest, AReplacingCopyFlushedAsItGoesArrivesWholeAndStopsCleanly) {
    const size_t head = 20 * kMiB, hole = 5 * kMiB, tail = 19 * kMiB + 321;
    std::string data(head + hole + tail, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        if (i < head || i >= head + hole) data[i] = static_cast<char>('a' + i % 23);
    ASSERT_TRUE(t.Sparse("big.bin", data));
    t.File("target.bin", "old");
    Recorder all;
    ASSERT_EQ(Copy("big.bin", "target.bin", &all), NO_ERROR);
    EXPECT_EQ(t.Read("target.bin"), data);
    EXPECT_TRUE(NoTemporaries(t.List()));
    ASSERT_GE(all.calls.size(), 39u);
    for (size_t i = 1; i < all.calls.size(); ++i) {
        EXPECT_GT(all.calls[i].fileDone, all.calls[i - 1].fileDone);
        EXPECT_LE(all.calls[i].fileDone - all.calls[i - 1].fileDone, hole + kMiB);
    }
    EXPECT_GT(all.calls.back().fileDone, data.size() - kMiB);

    t.File("target.bin", "old");
    const auto before = t.List();
    Recorder stop;
    stop.stopAt = 36;
    EXPECT_EQ(Copy("big.bin", "target.bin", &stop), ERROR_INTERRUPT);
    EXPECT_GT(stop.calls.back().fileDone, 32 * kMiB);
    EXPECT_EQ(t.List(), before);
    EXPECT_EQ(t.Read("target.bin"), "old");
}

TEST_F(CopyProgressTest, ATreeCopyCountsItsFilesAndAStopKeepsWhatWasComplete) {
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        t.File(std::string("tree/") + name, std::string("content of ") + name);
    t.Link("tree/link", "a.txt");
    Recorder all;
    ASSERT_EQ(Copy("tree", "whole", &all), NO_ERROR);
    EXPECT_EQ(t.List("whole"), t.List("tree"));
    // A call before each of the six entries and each file's block; the
    // entries are counted one by one as they are done (the link among them),
    // the bytes summed over the files.
    ASSERT_GE(all.calls.size(), 11u);
    for (size_t i = 0; i < all.calls.size(); ++i) {
        EXPECT_TRUE(all.calls[i].tree);
        if (i > 0) {
            EXPECT_LE(all.calls[i].filesDone - all.calls[i - 1].filesDone, 1u);
        }
    }
    EXPECT_EQ(all.calls.front().filesDone, 0u);
    EXPECT_EQ(all.calls.back().filesDone, 5u);
    EXPECT_GE(all.calls.back().bytesDone, 4 * std::string("content of a.txt").size());

    // Stopped once two are done: those two stay, whole, and nothing else
    // (no temporary, no third file) is there.
    Recorder stop;
    stop.stopAtFiles = 2;
    EXPECT_EQ(Copy("tree", "part", &stop), ERROR_INTERRUPT);
    const auto part = t.List("part");
    EXPECT_EQ(part.size(), 2u);
    EXPECT_TRUE(NoTemporaries(part));
    for (const auto& line : part) {
        const std::string name = line.substr(0, line.find(' '));
        if (name == "link") {
            EXPECT_TRUE(t.Exists("part/link"));
        } else {
            EXPECT_EQ(t.Read("part/" + name), t.Read("tree/" + name)) << name;
        }
    }
    EXPECT_EQ(t.List("tree"), t.List("whole"));
}

// The move between file systems, called as DosMove calls it on EXDEV: the
// fixture's two trees may share one file system, which changes nothing here.
TEST_F(CopyProgressTest, AStoppedMoveAcrossFileSystemsLeavesTheSourceWholeAndNoTarget) {
    t.File("tree/one.txt", "1");
    t.File("tree/two.txt", "22");
    t.File("tree/sub/three.bin", std::string(2 * kMiB + 7, 't'));
    t.File("single.bin", std::string(2 * kMiB + 5, 's'));
    t.Dir("out");
    const auto before = t.List();

    struct Case {
        const char* source;
        size_t stopAt;
    } cases[] = {{"tree", 1}, {"tree", 3}, {"tree", 5}, {"single.bin", 1}, {"single.bin", 2}};
    for (const Case& c : cases) {
        Recorder stop;
        stop.stopAt = c.stopAt;
        EXPECT_EQ(fsimpl::MoveAcross(t.Host(c.source), t.Host(std::string("out/") + c.source), &stop.hook),
                  ERROR_INTERRUPT)
            << c.source << " stopped at call " << c.stopAt;
        EXPECT_EQ(t.List(), before) << c.source << " stopped at call " << c.stopAt;
    }

    Recorder all;
    ASSERT_EQ(fsimpl::MoveAcross(t.Host("tree"), t.Host("out/tree"), &all.hook), NO_ERROR);
    EXPECT_FALSE(t.Exists("tree"));
    EXPECT_EQ(t.Read("out/tree/sub/three.bin"), std::string(2 * kMiB + 7, 't'));
    EXPECT_FALSE(all.calls.empty());
}

TEST_F(CopyProgressTest, AStoppedMoveToAnotherFileSystemThroughDosMove) {
    struct stat a {}, b {};
    if (stat("/dev/shm", &b) != 0 || stat(t.root.c_str(), &a) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    FixtureTree other("/dev/shm");
    t.File("big.bin", std::string(2 * kMiB, 'b'));
    Recorder stop;
    stop.stopAt = 2;
    EXPECT_EQ(DosMove(t.Kalvo("big.bin").c_str(), other.Kalvo("big.bin").c_str(), &stop.hook), ERROR_INTERRUPT);
    EXPECT_EQ(stop.calls.size(), 2u);
    EXPECT_EQ(t.Read("big.bin"), std::string(2 * kMiB, 'b'));
    EXPECT_TRUE(other.List().empty());
    // On one file system a move is a rename and asks nothing.
    Recorder none;
    ASSERT_EQ(DosMove(t.Kalvo("big.bin").c_str(), t.Kalvo("renamed.bin").c_str(), &none.hook), NO_ERROR);
    EXPECT_TRUE(none.calls.empty());
}

}  // namespace
