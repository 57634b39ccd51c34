// The count's read-ahead: every byte once and in order, chunks growing to
// their limit, a file that shrank, a stop in the middle, a read that fails.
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
        std::vector<uint32_t> lengths;
        for (;;) {
            const ReadAheadChunk c = ReadAheadNext();
            ASSERT_EQ(c.rc, 0u);
            if (c.length == 0) break;
            ASSERT_EQ(reinterpret_cast<uintptr_t>(c.data) % 64, 0u);
            lengths.push_back(c.length);
            got.append(reinterpret_cast<const char*>(c.data), c.length);
        }
        // Past the end, more of the end (the reader has gone by then).
        EXPECT_EQ(ReadAheadNext().length, 0u);
        ReadAheadStop();
        DosClose(h);
        EXPECT_EQ(got, content) << size;
        uint32_t expected = 1024;
        for (size_t i = 0; i + 1 < lengths.size(); ++i) {
            EXPECT_EQ(lengths[i], expected) << "chunk " << i << " of " << size;
            expected = std::min<uint32_t>(expected * 2, 16384);
        }
    }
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
    tree.Sized("big.bin", off_t{64} << 20);
    for (int round = 0; round < 20; ++round) {
        const HFILE h = Open("big.bin");
        ASSERT_TRUE(ReadAheadStart(h, uint64_t{64} << 20, 16384, 262144));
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
