// Reads that cannot hold the caller: a file that never answers is left when
// the caller stops waiting, what it opens meanwhile is closed behind it, a
// name that is no file says what it is, and a file is read for the bytes it
// has (a pseudo file to its end, a failing file up to the failure).
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/dirscan.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/readwait.h"
#include "platform/viewopen.h"
#include "support/fixture_tree.h"

namespace {

class ReadWaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        DrivesReset();
        SetReadFaultForTests(0, 0);
    }
    void TearDown() override {
        unsetenv("KALVO_TEST_HANG_PATH");
        SetReadFaultForTests(0, 0);
        SetDefaultReadWait(ReadWait{});
    }
    FixtureTree t;
};

// Counts the caller's steps and stops after a given number of them.
struct Stopper {
    int stopAfter = 3;
    int steps = 0;
    uint32_t lastWaited = 0;
    bool waitedGrew = true;
};
bool StopStep(void* context, uint32_t waitedMs) {
    auto* s = static_cast<Stopper*>(context);
    if (s->steps > 0 && waitedMs < s->lastWaited) s->waitedGrew = false;
    s->lastWaited = waitedMs;
    return ++s->steps < s->stopAfter;
}

bool EventuallyTrue(const std::atomic<bool>& flag) {
    for (int i = 0; i < 2000 && !flag.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return flag.load();
}

TEST_F(ReadWaitTest, AStoppedWaitReturnsAndTheWorkIsCleanedUpWhenItEnds) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    const int readEnd = ends[0];
    Stopper stopper;
    const ReadWait wait{StopStep, &stopper};
    const bool done = RunWithWait(
        [readEnd, finished] {
            char byte;
            while (read(readEnd, &byte, 1) < 0 && errno == EINTR) {
            }
            finished->store(true);
        },
        [abandoned] { abandoned->store(true); }, &wait);
    EXPECT_FALSE(done);
    EXPECT_EQ(stopper.steps, 3);
    EXPECT_TRUE(stopper.waitedGrew);
    EXPECT_FALSE(finished->load());
    // The file answers at last: the work ends on its own and its clean-up runs.
    ASSERT_EQ(write(ends[1], "x", 1), 1);
    EXPECT_TRUE(EventuallyTrue(*abandoned));
    EXPECT_TRUE(finished->load());
    close(ends[0]);
    close(ends[1]);

    // A reader stuck elsewhere does not hold the next read: a fresh one takes it.
    int stuck[2];
    ASSERT_EQ(pipe(stuck), 0);
    Stopper again;
    const ReadWait waitAgain{StopStep, &again};
    const int stuckEnd = stuck[0];
    EXPECT_FALSE(RunWithWait([stuckEnd] {
        char byte;
        while (read(stuckEnd, &byte, 1) < 0 && errno == EINTR) {
        }
    }, nullptr, &waitAgain));
    bool ran = false;
    EXPECT_TRUE(RunWithWait([&ran] { ran = true; }, nullptr, nullptr));
    EXPECT_TRUE(ran);
    close(stuck[1]);  // lets the stuck reader go
    close(stuck[0]);
}

size_t ThreadCount() {
    size_t n = 0;
    DIR* d = opendir("/proc/self/task");
    if (!d) return 0;
    while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n;
}

// Reads one after another share one reader: none is started per read.
TEST_F(ReadWaitTest, ReadsInTurnShareOneReader) {
    t.File("f", std::string(100, 'x'));
    HFILE h = -1;
    ASSERT_EQ(DosOpenRead(t.Kalvo("f").c_str(), &h, nullptr), NO_ERROR);
    char buffer[16];
    uint32_t got = 0;
    ASSERT_EQ(DosReadWaiting(h, 0, buffer, sizeof buffer, &got, nullptr), NO_ERROR);
    const size_t before = ThreadCount();
    if (before == 0) GTEST_SKIP() << "no /proc/self/task here";
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(DosReadWaiting(h, static_cast<uint64_t>(i % 80), buffer, sizeof buffer, &got, nullptr), NO_ERROR);
        ASSERT_EQ(got, sizeof buffer);
    }
    EXPECT_LE(ThreadCount(), before + 1);
    DosClose(h);
}

TEST_F(ReadWaitTest, WaitingReadsKeepWhatCameBeforeAFailure) {
    std::string content;
    for (int i = 0; i < 5000; ++i) content += static_cast<char>('a' + i % 26);
    t.File("f", content);
    HFILE h = -1;
    uint64_t size = 0;
    ASSERT_EQ(DosOpenRead(t.Kalvo("f").c_str(), &h, &size), NO_ERROR);
    char buffer[8192];
    uint32_t got = 0;
    ASSERT_EQ(DosReadWaiting(h, 4990, buffer, sizeof buffer, &got, nullptr), NO_ERROR);
    EXPECT_EQ(std::string(buffer, got), content.substr(4990));

    SetReadFaultForTests(1000, EIO);
    EXPECT_NE(DosReadWaiting(h, 10, buffer, sizeof buffer, &got, nullptr), NO_ERROR);
    EXPECT_EQ(got, 990u);
    EXPECT_EQ(std::string(buffer, got), content.substr(10, 990));
    EXPECT_NE(DosReadWaiting(h, 1000, buffer, sizeof buffer, &got, nullptr), NO_ERROR);
    EXPECT_EQ(got, 0u);
    DosClose(h);
}

TEST_F(ReadWaitTest, ANameThatIsNoFileSaysWhatItIs) {
    t.File("text", "x");
    t.Dir("dir");
    ASSERT_EQ(mkfifo(t.Host("fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = t.Host("sock");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    t.Link("fifolink", "fifo");

    struct Case {
        std::string name;
        APIRET rc;
        FileKind kind;
    };
    const Case cases[] = {
        {t.Kalvo("text"), NO_ERROR, FileKind::Regular},
        {t.Kalvo("dir"), ERROR_ACCESS_DENIED, FileKind::Directory},
        // Nobody writes the FIFO: the open must not wait for a writer.
        {t.Kalvo("fifo"), ERROR_ACCESS_DENIED, FileKind::NamedPipe},
        {t.Kalvo("fifolink"), ERROR_ACCESS_DENIED, FileKind::NamedPipe},
        {t.Kalvo("sock"), ERROR_ACCESS_DENIED, FileKind::Socket},
        {"C:\\dev\\null", ERROR_ACCESS_DENIED, FileKind::Device},
        {t.Kalvo("none"), ERROR_FILE_NOT_FOUND, FileKind::Regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HFILE h = -1;
        FileKind kind = FileKind::Other;
        EXPECT_EQ(DosOpenRead(c.name.c_str(), &h, nullptr, &kind), c.rc);
        if (c.rc == NO_ERROR) DosClose(h);
        if (c.rc != ERROR_FILE_NOT_FOUND) {
            EXPECT_EQ(kind, c.kind);
        }
        ViewOpen opened;
        EXPECT_EQ(DosOpenView(c.name.c_str(), 1 << 20, &opened, nullptr), c.rc);
        if (c.rc == NO_ERROR) DosClose(opened.handle);
        if (c.rc != ERROR_FILE_NOT_FOUND) {
            EXPECT_EQ(opened.kind, c.kind);
        }
    }
    close(sock);
}

TEST_F(ReadWaitTest, AFileThatNeverAnswersIsLeftAndADirectoryToo) {
    t.File("hung.txt", "never seen");
    t.Dir("hungdir");
    t.File("hungdir/inside", "");
    setenv("KALVO_TEST_HANG_PATH", t.Host("hung.txt").c_str(), 1);
    Stopper stopper;
    const ReadWait wait{StopStep, &stopper};
    ViewOpen opened;
    EXPECT_EQ(DosOpenView(t.Kalvo("hung.txt").c_str(), 1 << 20, &opened, &wait), ERROR_INTERRUPT);
    EXPECT_EQ(opened.handle, -1);
    EXPECT_EQ(stopper.steps, 3);

    setenv("KALVO_TEST_HANG_PATH", t.Host("hungdir").c_str(), 1);
    Stopper dirStopper;
    SetDefaultReadWait(ReadWait{StopStep, &dirStopper});
    DirScan* scan = nullptr;
    EXPECT_EQ(DirScanOpen(t.Kalvo("hungdir").c_str(), &scan), ERROR_INTERRUPT);
    EXPECT_EQ(scan, nullptr);
    EXPECT_EQ(dirStopper.steps, 3);
    // Another directory is read as ever, names and all.
    unsetenv("KALVO_TEST_HANG_PATH");
    ASSERT_EQ(DirScanOpen(t.Kalvo("hungdir").c_str(), &scan), NO_ERROR);
    std::string names;
    EXPECT_EQ(DirScanNames(scan,
                           [](void* context, const char* name, size_t length, ScanKind) {
                               static_cast<std::string*>(context)->append(name, length);
                               return true;
                           },
                           &names),
              NO_ERROR);
    EXPECT_EQ(names, "inside");
    DirScanClose(scan);
}

// Files of /proc and /sys report 0 or a page and hold something else: they
// are read to their end, and a failure part way keeps what came before.
TEST_F(ReadWaitTest, PseudoFilesAreReadForWhatTheyHold) {
    struct stat st {};
    const char* address = "/sys/class/net/lo/address";
    if (stat(address, &st) == 0) {
        ViewOpen opened;
        ASSERT_EQ(DosOpenView("C:\\sys\\class\\net\\lo\\address", 1 << 20, &opened, nullptr), NO_ERROR);
        EXPECT_TRUE(opened.whole);
        EXPECT_EQ(opened.size, 18u);  // "00:00:00:00:00:00\n", not the page the file system reports
        char text[32] = {};
        EXPECT_EQ(pread(opened.handle, text, sizeof text, 0), 18);
        EXPECT_STREQ(text, "00:00:00:00:00:00\n");
        DosClose(opened.handle);
    }
    if (stat("/proc/self/pagemap", &st) == 0) {
        // Readable only in units of 8 bytes: the cap is found without a read
        // of another size, so the view is never empty.
        ViewOpen opened;
        ASSERT_EQ(DosOpenView("C:\\proc\\self\\pagemap", 1 << 20, &opened, nullptr), NO_ERROR);
        EXPECT_EQ(opened.readError, NO_ERROR);
        EXPECT_TRUE(opened.capped);
        EXPECT_EQ(opened.size, uint64_t{1} << 20);
        DosClose(opened.handle);
    }
    if (stat("/proc/self/status", &st) != 0) GTEST_SKIP() << "no /proc here";
    SetReadFaultForTests(20, EIO);
    ViewOpen opened;
    ASSERT_EQ(DosOpenView("C:\\proc\\self\\status", 1 << 20, &opened, nullptr), NO_ERROR);
    EXPECT_NE(opened.readError, NO_ERROR);
    EXPECT_EQ(opened.size, 20u);
    char text[32] = {};
    EXPECT_EQ(pread(opened.handle, text, sizeof text, 0), 20);
    EXPECT_EQ(std::string(text, 5), "Name:");
    DosClose(opened.handle);
    // A failure before any byte: nothing to show, the open fails.
    SetReadFaultForTests(0, EIO);
    ViewOpen none;
    EXPECT_NE(DosOpenView("C:\\proc\\self\\status", 1 << 20, &none, nullptr), NO_ERROR);
    EXPECT_EQ(none.handle, -1);
    EXPECT_NE(none.readError, NO_ERROR);
}

}  // namespace
