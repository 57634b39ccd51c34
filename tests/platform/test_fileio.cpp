// Reading files and creating the list file: what opens, what is refused,
// and that the list file never writes through a link or into a non-file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/drives.h"
#include "platform/files.h"
#include "support/fixture_tree.h"

namespace {

class FileIo : public ::testing::Test {
protected:
    void SetUp() override { DrivesReset(); }
    FixtureTree t;
};

// The list file is always a new file: nothing that has the name already, a
// user's file, a link (dangling or not), a directory or a FIFO, is opened,
// emptied or followed.
TEST_F(FileIo, ListFileIsAlwaysANewFile) {
    t.File("victim", "precious");
    t.File("mine.lst", "a user's own listing");
    t.Link("link", "victim");
    t.Link("dangling", "created-through-link");
    t.Dir("dir");
    ASSERT_EQ(mkfifo(t.Host("fifo").c_str(), 0600), 0);
    HFILE h = -1;
    for (const char* rel : {"mine.lst", "link", "dangling", "dir", "fifo"})
        EXPECT_EQ(DosOpenWriteNew(t.Kalvo(rel).c_str(), &h), ERROR_FILE_EXISTS) << rel;
    EXPECT_EQ(t.Read("victim"), "precious");
    EXPECT_EQ(t.Read("mine.lst"), "a user's own listing");
    EXPECT_FALSE(t.Exists("created-through-link"));
    EXPECT_EQ(DosOpenWriteNew(t.Kalvo("nodir/x.lst").c_str(), &h), ERROR_PATH_NOT_FOUND);

    ASSERT_EQ(DosOpenWriteNew(t.Kalvo("fresh.lst").c_str(), &h), NO_ERROR);
    FileIdentity id;
    ASSERT_EQ(DosQueryFileIdentity(h, &id), NO_ERROR);
    EXPECT_EQ(DosClose(h), NO_ERROR);
    struct stat st {};
    ASSERT_EQ(stat(t.Host("fresh.lst").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Only the file that was created is deleted: not another one that took
    // its name meanwhile.
    ASSERT_EQ(rename(t.Host("fresh.lst").c_str(), t.Host("moved.lst").c_str()), 0);
    t.File("fresh.lst", "someone else's");
    EXPECT_EQ(DosDeleteIfSame(t.Kalvo("fresh.lst").c_str(), id), ERROR_ACCESS_DENIED);
    EXPECT_EQ(t.Read("fresh.lst"), "someone else's");
    EXPECT_EQ(DosDeleteIfSame(t.Kalvo("moved.lst").c_str(), id), NO_ERROR);
    EXPECT_FALSE(t.Exists("moved.lst"));
}

TEST_F(FileIo, ReadOpensRegularFilesOnlyAndSeeksIn64Bits) {
    t.File("text", "0123456789");
    t.Dir("dir");
    ASSERT_EQ(mkfifo(t.Host("fifo").c_str(), 0600), 0);
    HFILE h = -1;
    uint64_t size = 0;
    EXPECT_EQ(DosOpenRead(t.Kalvo("dir").c_str(), &h, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosOpenRead(t.Kalvo("fifo").c_str(), &h, &size), ERROR_ACCESS_DENIED);  // and does not block

    ASSERT_EQ(DosOpenRead(t.Kalvo("text").c_str(), &h, &size), NO_ERROR);
    EXPECT_EQ(size, 10u);
    char buf[16];
    uint32_t n = 0;
    uint64_t pos = 0;
    ASSERT_EQ(DosSetFilePtr(h, -3, FILE_END, &pos), NO_ERROR);
    EXPECT_EQ(pos, 7u);
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(std::string(buf, n), "789");
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(n, 0u);  // end of file
    ASSERT_EQ(DosSetFilePtr(h, 2, FILE_BEGIN, &pos), NO_ERROR);
    ASSERT_EQ(DosSetFilePtr(h, 3, FILE_CURRENT, &pos), NO_ERROR);
    EXPECT_EQ(pos, 5u);
    ASSERT_EQ(DosRead(h, buf, 2, &n), NO_ERROR);
    EXPECT_EQ(std::string(buf, n), "56");
    EXPECT_EQ(DosSetFilePtr(h, -1, FILE_BEGIN, &pos), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSetFilePtr(h, 0, 7, &pos), ERROR_INVALID_PARAMETER);
    const int64_t beyond = (int64_t{5} << 32) + 17;  // past 4 GiB: no 32-bit cut
    ASSERT_EQ(DosSetFilePtr(h, beyond, FILE_BEGIN, &pos), NO_ERROR);
    EXPECT_EQ(pos, static_cast<uint64_t>(beyond));
    EXPECT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE);
}

}  // namespace
