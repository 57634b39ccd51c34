// The count's read-ahead: every byte once and in order, chunks growing to
// their limit, holes passed over, a file that shrank, a stop in the middle,
// a read that fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sync.h"
#include "support/fixture_tree.h"
#include "support/world.h"
#include "viewer/readahead.h"

namespace {

class ReadAhead : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }

    // A file whose every byte tells its offset, so that a chunk out of place
    // or read twice shows.
    std::string Numbered(size_t size) {
        std::string s(size, '\0');
        for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return s;
    }

    HFILE Open(const std::string& rel) {
        HFILE h = -1;
        uint64_t size = 0;
        EXPECT_EQ(DosOpenRead(tree.Kalvo(rel).c_str(), &h, &size), 0u);
        return h;
    }

    FixtureTree tree;
};

TEST_F(ReadAhead, DeliversTheFileOnceInOrderInGrowingChunks) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{1000}, size_t{5000}, size_t{300000}}) {
        const std::string content = Numbered(size);
        tree.File("f.bin", content);
        const HFILE h = Open("f.bin");
        ASSERT_TRUE(ReadAheadStart(h, size, 1024, 16384));
        std::string got;
        std::vector<uint64_t> lengths;
        for (;;) {
            const ReadAheadChunk c = ReadAheadNext();
            ASSERT_EQ(c.rc, 0u);
            if (c.length == 0) break;
            ASSERT_FALSE(c.hole);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(c.data) % 64, 0u);
            lengths.push_back(c.length);
            got.append(reinterpret_cast<const char*>(c.data), c.length);
        }
        // Past the end, more of the end (the reader has gone by then).
        EXPECT_EQ(ReadAheadNext().length, 0u);
        ReadAheadStop();
        DosClose(h);
        EXPECT_EQ(got, content) << size;
        uint64_t expected = 1024;
        for (size_t i = 0; i + 1 < lengths.size(); ++i) {
            EXPECT_EQ(lengths[i], expected) << "chunk " << i << " of " << size;
            expected = std::min<uint64_t>(expected * 2, 16384);
        }
    }
}

// A sparse file: its holes come as chunks of their length, never read; the
// data between them is read as ever; the reading ends at the size asked
// for, or where the file ends when it is shorter than that.
TEST_F(ReadAhead, PassesOverHolesInAChunkEach) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::string head = Numbered(10000);
    const std::string middle = Numbered(5000);
    tree.File("s.bin", "");
    const int fd = open(tree.Host("s.bin").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
    ASSERT_EQ(pwrite(fd, middle.data(), middle.size(), static_cast<off_t>(kMiB)), static_cast<ssize_t>(middle.size()));
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(3 * kMiB)), 0);
    close(fd);
    std::string content(3 * kMiB, '\0');
    content.replace(0, head.size(), head);
    content.replace(kMiB, middle.size(), middle);

    struct Case {
        uint64_t asked;
        uint64_t delivered;
    } cases[] = {{3 * kMiB, 3 * kMiB}, {2 * kMiB, 2 * kMiB}, {kMiB + 100, kMiB + 100}, {5 * kMiB, 3 * kMiB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const HFILE h = Open("s.bin");
        ASSERT_TRUE(ReadAheadStart(h, c.asked, 4096, 16384));
        std::string got;
        std::vector<std::pair<uint64_t, uint64_t>> holes;  // [from, to)
        for (ReadAheadChunk ch = ReadAheadNext(); ch.length != 0; ch = ReadAheadNext()) {
            ASSERT_EQ(ch.rc, 0u);
            if (ch.hole) {
                ASSERT_EQ(ch.data, nullptr);
                holes.emplace_back(got.size(), got.size() + ch.length);
                got.append(ch.length, '\0');
            } else {
                ASSERT_LE(ch.length, 16384u);
                got.append(reinterpret_cast<const char*>(ch.data), ch.length);
            }
        }
        ReadAheadStop();
        DosClose(h);
        ASSERT_EQ(got.size(), c.delivered);
        EXPECT_TRUE(got == content.substr(0, c.delivered));
        // The holes between the pieces are a chunk each (the file system
        // may keep some zeros beside the data as data, never a whole 64 KiB),
        // and no hole chunk holds a written byte.
        auto inOneHole = [&](uint64_t from, uint64_t to) {
            if (from >= to) return true;
            for (const auto& [a, b] : holes)
                if (a <= from && to <= b) return true;
            return false;
        };
        EXPECT_TRUE(inOneHole(65536, std::min(kMiB, c.delivered)));
        EXPECT_TRUE(inOneHole(kMiB + 65536, c.delivered));
        for (const auto& [from, to] : holes) {
            EXPECT_GE(from, head.size());
            EXPECT_TRUE(from >= kMiB + middle.size() || to <= kMiB) << from << ".." << to;
        }
    }
}

// Holes shorter than the largest chunk are read with the data around them.
TEST_F(ReadAhead, ReadsShortHolesAsZeros) {
    tree.File("p.bin", "");
    const int fd = open(tree.Host("p.bin").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string content(256 * 1024, '\0');
    const std::string page = Numbered(4096);
    for (size_t at = 0; at < content.size(); at += 8192) {
        ASSERT_EQ(pwrite(fd, page.data(), page.size(), static_cast<off_t>(at)), 4096);
        content.replace(at, page.size(), page);
    }
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(content.size())), 0);
    close(fd);
    const HFILE h = Open("p.bin");
    ASSERT_TRUE(ReadAheadStart(h, content.size(), 4096, 65536));
    std::string got;
    size_t reads = 0;
    for (ReadAheadChunk c = ReadAheadNext(); c.length != 0; c = ReadAheadNext()) {
        ASSERT_FALSE(c.hole);
        got.append(reinterpret_cast<const char*>(c.data), c.length);
        ++reads;
    }
    ReadAheadStop();
    DosClose(h);
    EXPECT_TRUE(got == content);
    EXPECT_LT(reads, content.size() / 8192);  // fewer reads than holes
}

TEST_F(ReadAhead, StopsAtTheSizeGivenOrWhereAShrunkFileEnds) {
    const std::string content = Numbered(100000);
    tree.File("f.bin", content);
    {
        // Only the first 40,000 bytes are asked for.
        const HFILE h = Open("f.bin");
        ASSERT_TRUE(ReadAheadStart(h, 40000, 4096, 8192));
        uint64_t total = 0;
        for (ReadAheadChunk c = ReadAheadNext(); c.length != 0; c = ReadAheadNext()) total += c.length;
        ReadAheadStop();
        DosClose(h);
        EXPECT_EQ(total, 40000u);
    }
    {
        // Asked for more than the file holds now.
        const HFILE h = Open("f.bin");
        ASSERT_TRUE(ReadAheadStart(h, 250000, 4096, 8192));
        std::string got;
        for (ReadAheadChunk c = ReadAheadNext(); c.length != 0; c = ReadAheadNext()) {
            EXPECT_EQ(c.rc, 0u);
            got.append(reinterpret_cast<const char*>(c.data), c.length);
        }
        ReadAheadStop();
        DosClose(h);
        EXPECT_EQ(got, content);
    }
}

TEST_F(ReadAhead, AStopInTheMiddleEndsTheReaderAndANewReadStartsClean) {
    // Written out: a hole would come in one chunk.
    tree.File("big.bin", std::string(size_t{8} << 20, 'b'));
    for (int round = 0; round < 20; ++round) {
        const HFILE h = Open("big.bin");
        ASSERT_TRUE(ReadAheadStart(h, uint64_t{8} << 20, 16384, 262144));
        for (int i = 0; i < round; ++i) ASSERT_NE(ReadAheadNext().length, 0u);
        ReadAheadStop();
        DosClose(h);
    }
    const std::string content = Numbered(70000);
    tree.File("small.bin", content);
    const HFILE h = Open("small.bin");
    ASSERT_TRUE(ReadAheadStart(h, content.size(), 16384, 262144));
    std::string got;
    for (ReadAheadChunk c = ReadAheadNext(); c.length != 0; c = ReadAheadNext()) {
        got.append(reinterpret_cast<const char*>(c.data), c.length);
    }
    ReadAheadStop();
    DosClose(h);
    EXPECT_EQ(got, content);
}

TEST_F(ReadAhead, AFailedReadEndsWithItsCode) {
    // A directory opens but cannot be read.
    tree.Dir("d");
    const int fd = open(tree.Host("d").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(ReadAheadStart(fd, 100000, 4096, 8192));
    const ReadAheadChunk c = ReadAheadNext();
    EXPECT_EQ(c.length, 0u);
    EXPECT_NE(c.rc, 0u);
    ReadAheadStop();
    close(fd);
}

TEST_F(ReadAhead, NoBuffersMeansNoReading) {
    tree.File("f.bin", "abc");
    const HFILE h = Open("f.bin");
    FailNextAllocations(1);
    EXPECT_FALSE(ReadAheadStart(h, 3, 4096, 8192));
    DosClose(h);
}

}  // namespace
