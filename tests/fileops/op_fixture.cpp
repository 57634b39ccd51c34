// Helpers of the entry-operation tests; see op_fixture.h.
#include "op_fixture.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "commands/filespec.h"
#include "core/geometry.h"
#include "core/keyevent.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/filespec.h"
#include "dirmodel/pathtext.h"
#include "dirmodel/readdir.h"
#include "dirscreen/dirscreen.h"
#include "dirscreen/marks.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "screen/message.h"
#include "support/world.h"

namespace {

// Questions as the screen showed them, kept at file scope because the recording tasks are plain
// functions that cannot reach the fixture. Only SetUp empties it, so a second Answers in the same
// test appends to what the first one recorded.
Strings g_asked;

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Reads the row below MessageRow from column 2 up to, but not including, MessageBoxRight(), so the
// count passed is right - 2. The blanks that pad the box are still in the result; callers trim
// them.
std::string BoxRow() {
    const uint16_t right = MessageBoxRight();
    return HeadlessText(static_cast<uint16_t>(ScreenGeometry.MessageRow + 1), 2,
                        static_cast<uint16_t>(right - 2));
}

// Runs as a screen task queued ahead of the reply's keys, so the row holds the question without
// any typed answer.
void RecordQuestion() { g_asked.push_back(TrimRight(BoxRow())); }

// The guard that Answers queues last. It is reached only when something still waits for input
// after all replies are used; the Esc it posts lets the operation end instead of waiting, and the
// prefix makes a comparison with Asked() fail.
void RecordUnexpected() {
    g_asked.push_back("UNEXPECTED: " + TrimRight(BoxRow()));
    PostKey(MakeKey(0x1B, 0x01, false, 0, 1));
}

// Reads the flags first so that only the immutable bit changes and the file's other flags survive.
// O_NONBLOCK keeps a FIFO from blocking the open, and O_NOFOLLOW makes a symbolic link fail rather
// than change its target. False means the flag could not be changed, for want of privilege or of
// file system support.
bool SetImmutable(const std::string& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

}  // namespace

void FileOpsTest::SetUp() {
    char buf[4096];
    startDir = getcwd(buf, sizeof buf) ? buf : "/";
    ResetWorld();
    DirList.columns = 1;
    g_asked.clear();
}

void FileOpsTest::TearDown() {
    // One item may remain: the guard queued by Answers, which a passing test never reaches.
    if (PendingInput() > 1) ADD_FAILURE() << "replies left unused: " << PendingInput() - 1 << " items";
    FreeDirList();
    // The member t is destroyed only after TearDown, so the process leaves the fixture directory
    // before that.
    if (chdir(startDir.c_str()) != 0) ADD_FAILURE() << "chdir back";
    ResetWorld();
}

void FileOpsTest::Show(const std::string& rel) {
    ASSERT_EQ(GoToFilespec(t.Kalvo(rel).c_str()), 0) << MessageText;
    FreeDirList();
    // An earlier Show may have left the light bar on an index of the listing just freed, so it
    // starts again at the first entry.
    DirList.cursor = 1;
    ASSERT_EQ(ReadDirList(), 0) << MessageText;
}

// The name must match exactly, case included. A miss records a failure but does not end the test,
// hence the null checks in Select and MarkNames.
DirEntry* FileOpsTest::Entry(const std::string& name) {
    for (DirEntry* e = DirList.head; e; e = e->next)
        if (name == e->name) return e;
    ADD_FAILURE() << name << " is not listed";
    return nullptr;
}

void FileOpsTest::Select(const std::string& name) {
    DirEntry* e = Entry(name);
    ASSERT_NE(e, nullptr);
    DirList.cursor = e->index;
}

// Adds to the marks already set and clears none.
void FileOpsTest::MarkNames(const Strings& names) {
    for (const auto& n : names) {
        DirEntry* e = Entry(n);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(MarkEntry(Mark, false, e), 0) << n;
    }
}

// The names come in listing order, not in the order they were marked: after MarkNames({"a.txt",
// "d"}) with d a directory, the result is d, a.txt.
Strings FileOpsTest::MarkedNames() {
    Strings out;
    for (DirEntry* e = DirList.head; e; e = e->next)
        if (e->marked & 1) out.push_back(e->name);
    return out;
}

void FileOpsTest::Answers(const std::vector<Reply>& replies) {
    const KBDKEYINFO enter = MakeKey(0x0D, 0x1C, false, 0, 1);
    const KBDKEYINFO esc = MakeKey(0x1B, 0x01, false, 0, 1);
    // What is left of the last replies is the guard for a question too many;
    // more means a question was not asked.
    if (PendingInput() > 1) ADD_FAILURE() << "replies left unused: " << PendingInput() - 1 << " items";
    // Drops the previous call's guard, which would otherwise stand ahead of the new replies and
    // answer their first question with Esc.
    ResetInput();
    for (const Reply& r : replies) {
        if (r.kind == Reply::Meanwhile) {
            PostScreenTask(r.meanwhile);
            continue;
        }
        // The recording task goes in before the keys. {Line("ab"), Key('y')} queues record, a, b,
        // Enter, record, y, and then the guard.
        PostScreenTask(RecordQuestion);
        switch (r.kind) {
        case Reply::Line:
            for (char c : r.text) PostKey(CharKey(c));
            PostKey(enter);
            break;
        case Reply::Key: PostKey(CharKey(r.text[0])); break;
        case Reply::Escape: PostKey(esc); break;
        case Reply::Meanwhile: break;
        }
    }
    PostScreenTask(RecordUnexpected);
}

Strings FileOpsTest::Asked() const { return g_asked; }

std::string FileOpsTest::BoxText() {
    std::string row = TrimRight(BoxRow());
    size_t first = row.find_first_not_of(' ');
    return first == std::string::npos ? "" : row.substr(first);
}

void FileOpsTest::ExpectNothingShownAfterTheQuestion() const {
    ASSERT_FALSE(g_asked.empty());
    // rfind from position 0 is a prefix test: the typed answer may follow the question in the box,
    // but other text may not replace it.
    EXPECT_EQ(BoxText().rfind(g_asked.back(), 0), 0u) << BoxText();
    EXPECT_STREQ(MessageText, "");
}

Unwritable::Unwritable(const std::string& hostPath) : path(hostPath) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    oldMode = st.st_mode & 07777;
    // The immutable flag is tried first because it binds root too. Permission bits are the
    // fallback only for a directory and a user other than root, since root ignores them and a
    // file's own mode does not stop it being replaced by a rename.
    if (SetImmutable(path, true)) {
        immutable = true;
        ok = true;
    } else if (geteuid() != 0 && S_ISDIR(st.st_mode)) {
        ok = chmod(path.c_str(), 0555) == 0;
    }
}

// Undoes just the step that worked. With the immutable flag the mode was never touched, and when
// ok is false nothing was changed.
Unwritable::~Unwritable() {
    if (immutable)
        SetImmutable(path, false);
    else if (ok)
        chmod(path.c_str(), oldMode);
}

std::string ShortName(const std::string& name) {
    char out[kShortPathSize];
    AbbreviatePath(name.c_str(), out, nullptr);
    return out;
}

// lstat reads a link itself, not its target. For a missing path the zeroed struct stays, so the
// result is 0; ATime and ModeOf behave the same way.
time_t MTime(const std::string& host) {
    struct stat st {};
    lstat(host.c_str(), &st);
    return st.st_mtime;
}

time_t ATime(const std::string& host) {
    struct stat st {};
    lstat(host.c_str(), &st);
    return st.st_atime;
}

unsigned ModeOf(const std::string& host) {
    struct stat st {};
    lstat(host.c_str(), &st);
    // The mask drops the file type bits, so the result compares directly with values such as 0644.
    return st.st_mode & 07777;
}
