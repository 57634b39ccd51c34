// Opening a file for the screen: a name that is no file says what it is, a
// file that never answers is left with Esc or Ctrl+C, and the screen shows
// the bytes the file has: a file shorter than its size ends where its read
// ended, a failure part way keeps what came before it.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/keyevent.h"
#include "core/screens.h"
#include "dirmodel/currentpath.h"
#include "core/messagetext.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "platform/readwait.h"
#include "support/world.h"
#include "viewer/filewait.h"
#include "viewer/fileview.h"
#include "viewer/keywork.h"
#include "viewer/linecount.h"
#include "viewer/openfile.h"
#include "viewer/viewer.h"
#include "viewer/window.h"
#include "viewer_fixture.h"

namespace {

class OpenRead : public ViewerTest {
protected:
    void TearDown() override {
        unsetenv("KALVO_TEST_HANG_PATH");
        ViewerTest::TearDown();
    }
};

TEST_F(OpenRead, ANameThatIsNoFileSaysWhatItIs) {
    ASSERT_EQ(mkfifo(tree->Host("fifo").c_str(), 0600), 0);
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", tree->Host("sock").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    tree->Link("null", "/dev/null");
    tree->Dir("dir");
    const struct {
        const char* name;
        const char* words;
    } cases[] = {
        {"fifo", "it is a named pipe"},
        {"sock", "it is a socket"},
        {"null", "it is a device"},
        {"dir", "access denied"},
        {"none", "file/dir not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NameExisting(c.name);
        EXPECT_EQ(ViewFile(), 1);
        EXPECT_EQ(MessageText, "Unable to open file " + std::string(CurrentPath.shortPath) + ", " + c.words);
    }
    close(sock);
}

bool keyTyped = false;
bool boxSeen = false;
int probes = 0;
KBDKEYINFO keyToType;
std::string boxText;
// Types the key once the box says what is waited for; a box that never
// comes fails the test instead of leaving it waiting for ever.
void TypeOnWaitBox() {
    if (keyTyped) return;
    boxSeen = ScreenRow(12).find(boxText) != std::string::npos;
    if (!boxSeen && ++probes < 3000) return;
    keyTyped = true;
    PostKey(keyToType);
}

// The stand-in for a file system that does not answer: every open of the
// file waits on a pipe nobody writes. Esc or Ctrl+C, once the box says the
// file is waited for, leaves it unopened; a key typed before stays.
TEST_F(OpenRead, EscOrCtrlCLeavesAFileThatNeverAnswers) {
    Name("hung.txt", "never shown\n");
    setenv("KALVO_TEST_HANG_PATH", tree->Host("hung.txt").c_str(), 1);
    const KBDKEYINFO keys[] = {Key(SC_ESC), MakeKey(0x03, SC_C, false, KBD_CTRL, 1)};
    for (const KBDKEYINFO& key : keys) {
        SCOPED_TRACE(key.chScan);
        SetFileWaitMomentMs(0);
        PostKey(Typed('x'));
        keyToType = key;
        keyTyped = false;
        probes = 0;
        boxText = "Reading " + std::string(CurrentPath.shortPath) + ", please wait... Esc stops";
        SetLongWorkProbe(TypeOnWaitBox);
        EXPECT_EQ(ViewFile(), 1);
        EXPECT_TRUE(boxSeen) << boxText;
        EXPECT_EQ(MessageText, "Reading " + std::string(CurrentPath.shortPath) + " stopped; the file is not opened");
        EXPECT_FALSE(FileView.open);
        // The key typed before the open is still there, and nothing else.
        EXPECT_FALSE(TakeEscape());
        WaitForInput();
        EXPECT_EQ(KeyEvent.chChar, 'x');
        SetLongWorkProbe(nullptr);
    }
}

// The file loses bytes between its size and its first read, or fails part
// way: the screen has what was read, the size shown is that, the count
// agrees, and the message says why.
TEST_F(OpenRead, AFileHasTheBytesItsReadGave) {
    const std::string content = std::string(250, 'a') + "\n" + std::string(249, 'b') + "\n" + std::string(499, 'c');
    struct {
        const char* what;
        uint64_t truncateTo;  // 0: not truncated
        uint64_t faultAfter;  // 0: no fault
        uint64_t size;
        uint64_t lines;
        const char* message;  // %s: the file's short name
    } cases[] = {
        {"shrunk", 300, 0, 300, 1, "File %s ends at byte 300; its size said 1000"},
        {"read error", 0, 600, 600, 2, "Unable to read %s past byte 600, "},
        {"whole", 0, 0, 1000, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Name("f.txt", content);
        ASSERT_EQ(OpenViewFile(), 0) << MessageText;
        if (c.truncateTo) {
            ASSERT_EQ(truncate(tree->Host("f.txt").c_str(), static_cast<off_t>(c.truncateTo)), 0);
        }
        SetReadFaultForTests(c.faultAfter, c.faultAfter ? EIO : 0);
        ASSERT_EQ(ReadFirst(), 0) << MessageText;
        SetReadFaultForTests(0, 0);
        EXPECT_EQ(FileView.FileSize, c.size);
        EXPECT_EQ(FileView.LastOffset, c.size - 1);
        char expected[kMessageSize];
        std::snprintf(expected, sizeof expected, c.message, CurrentPath.shortPath);
        EXPECT_EQ(std::string(MessageText).substr(0, std::strlen(expected)), expected);
        if (c.message[0] == '\0') {
            EXPECT_STREQ(MessageText, "");
        }
        EXPECT_EQ(ByteAt(FileView.LastOffset), static_cast<uint8_t>(content[c.size - 1]));
        WaitForLineCount();
        EXPECT_EQ(LineCount.load(), c.lines);
        CloseViewFile();
        MessageText[0] = '\0';
    }
}

TEST_F(OpenRead, APseudoFileShowsWhatItHolds) {
    struct stat st {};
    if (stat("/sys/class/net/lo/address", &st) != 0) GTEST_SKIP() << "no /sys/class/net/lo here";
    tree->Link("address", "/sys/class/net/lo/address");
    NameExisting("address");
    Open();
    EXPECT_EQ(FileView.FileSize, 18u);
    EXPECT_EQ(ByteAt(17), '\n');
    EXPECT_EQ(LineCount.load(), 1u);
    EXPECT_STREQ(MessageText, "");
}

}  // namespace
