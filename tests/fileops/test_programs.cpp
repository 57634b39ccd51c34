// Edit, execute, the shell and archive listing, with stand-in programs
// (small scripts that record their arguments) instead of the user's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "commands/shell.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirscreen/cursor.h"
#include "fileops/archive_tools.h"
#include "fileops/entryops.h"
#include "fileops/programs.h"
#include "op_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/world.h"

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class ProgramsCommandTest : public FileOpsTest {
protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        t.Dir("bin");
        t.Dir("work");
        // Each argument on a line of $RECORD; exits with 0.
        Script("bin/record", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n");
        setenv("RECORD", t.Host("record.txt").c_str(), 1);
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (t.Host("bin") + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("RECORD");
        unsetenv("SHELL");
        FileOpsTest::TearDown();
    }
    void Script(const std::string& rel, const std::string& body) {
        t.File(rel, "#!/bin/sh\n" + body);
        t.Mode(rel, 0755);
    }
    std::string Recorded() { return t.Exists("record.txt") ? t.Read("record.txt") : std::string("<none>"); }
    std::string savedPath;
};

TEST(SessionType, Table) {
    struct Case {
        bool found;
        uint32_t flags;
        uint16_t execType;
        bool windowed;
        int type;
    } cases[] = {
        {false, 0x02, 8, false, 0},  {true, 0x03, 8, false, 3},  {true, 0x03, 1, true, 3},
        {true, 0x20, 0, false, 4},   {true, 0x20, 0, true, 7},   {true, 0x02, 0, false, 2},
        {true, 0x01, 0, false, 1},   {true, 0x20, 1, true, 4},   {true, 0x02, 1, true, 1},
        {true, 0x20, 2, false, 7},   {true, 0x01, 2, false, 2},  {true, 0x20, 8, false, 4},
        {true, 0x20, 8, true, 7},    {true, 0x02, 8, false, 1},  {true, 0x02, 8, true, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SessionTypeOf(c.found, c.flags, c.execType, c.windowed), c.type)
            << c.flags << " " << c.execType << " " << c.windowed;
    }
}

TEST_F(ProgramsCommandTest, EditRunsTheEditorWithItsOptionsAndTheName) {
    t.File("work/my \"odd\"; name.txt", "text");
    Show("work");
    Select("my \"odd\"; name.txt");
    std::strcpy(Settings.EditorProgram, Upper(t.Kalvo("bin/RECORD")).c_str());
    std::strcpy(Settings.EditorOptions, "-R -X ");
    Answers({Key('y')});
    ClearBit(DirModified);
    EXPECT_EQ(EditEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "-R\n-X\nmy \"odd\"; name.txt\n");
    EXPECT_TRUE(IsSet(DirModified));
    EXPECT_EQ(Asked(), Strings{"Edit my \"odd\"; name.txt? ([Y]/[n])"});
}

TEST_F(ProgramsCommandTest, EditRefusalsAndAMissingEditor) {
    t.Dir("work/sub");
    t.File("work/a.txt");
    Show("work");
    Select("sub");
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Current entry cannot be editted");
    Select("a.txt");
    Answers({Key('n')});
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(Recorded(), "<none>");
    std::strcpy(Settings.EditorProgram, "NOSUCHEDITOR.EXE");
    Answers({Key('y')});
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "NOSUCHEDITOR.EXE execute failed, file/dir not found");
}

TEST_F(ProgramsCommandTest, ExecuteWaitsAndPassesTheArguments) {
    Script("work/prog", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n");
    Show("work");
    Select("prog");
    Answers({Line("one  two;rm"), Key('n')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "one\ntwo;rm\n");
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(ProgramsCommandTest, ExecuteWithoutWaitingReturnsAtOnce) {
    Script("work/slow", "sleep 0.3\necho late > \"$RECORD\"\n");
    Show("work");
    Select("slow");
    Answers({Line(""), Key('y')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "<none>");  // not waited for
    for (int i = 0; i < 100 && Recorded() != "late\n"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Recorded(), "late\n");
}

TEST_F(ProgramsCommandTest, CommandFileRunsThroughTheShell) {
    t.File("work/job.sh", "echo never run directly\n");
    Show("work");
    Select("job.sh");
    setenv("SHELL", t.Host("bin/record").c_str(), 1);
    Answers({Line("x"), Key('n')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "job.sh\nx\n");
}

TEST_F(ProgramsCommandTest, ExecuteRefusalsAndAbort) {
    t.Dir("work/sub");
    Script("work/prog", "touch \"$RECORD\"\n");
    Show("work");
    for (const char* name : {"..", "sub"}) {
        Select(name);
        EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Current entry cannot be executed");
    }
    Select("prog");
    Answers({Line(""), Key('a')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
    Answers({Esc()});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(Recorded(), "<none>");
}

TEST_F(ProgramsCommandTest, ShellRunsAndReleasesTheKeyboard) {
    setenv("SHELL", t.Host("bin/record").c_str(), 1);
    std::strcpy(Settings.ShellProgram, "CMD.EXE");
    DosResetEventSem(ShellDone);
    EXPECT_EQ(ShellToPrompt(), 0);
    EXPECT_EQ(Recorded(), "");
    EXPECT_TRUE(EventPosted(ShellDone));

    std::strcpy(Settings.ShellProgram, "NOSUCHSHELL");
    DosResetEventSem(ShellDone);
    EXPECT_NE(ShellToPrompt(), 0);
    EXPECT_TRUE(EventPosted(ShellDone));  // released also when nothing ran
}

// ---- archive listing ----------------------------------------------------

std::string g_viewed;  // the file screen's text rows while it waited

void CaptureViewer() {
    g_viewed.clear();
    for (uint16_t row = 2; row < 23; ++row) g_viewed += HeadlessText(row) + "\n";
}

class ArchiveTest : public ProgramsCommandTest {
protected:
    void SetUp() override {
        ProgramsCommandTest::SetUp();
        t.Dir("tmp");
        std::string tmp = t.Kalvo("tmp") + "\\";
        std::strcpy(Settings.TempDir, tmp.c_str());
        t.File("work/member-one.txt", "1");
        t.File("work/member-two.txt", "2");
        const std::string work = t.Host("work");
        ASSERT_EQ(std::system(("cd '" + work + "' && tar cf pack.tar member-one.txt member-two.txt").c_str()), 0);
        g_viewed.clear();
    }
    // y to the question, a look at the file screen, Esc to leave it.
    void ListAndLeave(char answer = 'y') {
        PostKey(CharKey(answer));
        PostScreenTask(CaptureViewer);
        PostKey(MakeKey(0x1B, SC_ESC, false, 0, 1));
    }
};

TEST_F(ArchiveTest, TarListingIsShownThenDeleted) {
    Show("work");
    Select("pack.tar");
    Settings.ArchiveAction = 'D';
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_NE(g_viewed.find("member-one.txt"), std::string::npos) << g_viewed;
    EXPECT_NE(g_viewed.find("member-two.txt"), std::string::npos);
    EXPECT_FALSE(t.Exists("tmp/pack.LST"));
    EXPECT_TRUE(IsSet(DirScreen));
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(ArchiveTest, KeepAndPromptActions) {
    Show("work");
    Select("pack.tar");
    Settings.ArchiveAction = 'K';
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    ASSERT_TRUE(t.Exists("tmp/pack.LST"));
    EXPECT_NE(t.Read("tmp/pack.LST").find("member-two.txt"), std::string::npos);

    Settings.ArchiveAction = 'P';
    ListAndLeave();
    PostKey(CharKey('n'));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_TRUE(t.Exists("tmp/pack.LST"));
    EXPECT_NE(BoxText().find("Delete archive list file "), std::string::npos);
    ListAndLeave();
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("tmp/pack.LST"));
}

TEST_F(ArchiveTest, ZipListsWhenUnzipIsThere) {
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0) GTEST_SKIP() << "no zip";
    const std::string work = t.Host("work");
    ASSERT_EQ(std::system(("cd '" + work + "' && zip -q pack.zip member-one.txt").c_str()), 0);
    Show("work");
    Select("pack.zip");
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_NE(g_viewed.find("member-one.txt"), std::string::npos) << g_viewed;
}

TEST_F(ArchiveTest, UnknownExtensionAsksForTheStandardOne) {
    ASSERT_EQ(std::rename(t.Host("work/pack.tar").c_str(), t.Host("work/pack.jar").c_str()), 0);
    Show("work");
    Select("pack.jar");
    Answers({Key('y'), Line("XYZ"), Esc()});
    EXPECT_EQ(ListArchive(CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), (Strings{"List archive file pack.jar? ([Y]/[n]/[c]hange options)",
                                "What is the STANDARD extension for this archive type?>",
                                "Bad type. What is the STANDARD extension for this archive type?>"}));

    // c: the typed standard extension finds tar; the new options are kept
    // for the entry's own extension, so the next listing asks nothing.
    ResetInput();
    PostKey(CharKey('c'));
    for (char ch : std::string("TAR")) PostKey(CharKey(ch));
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    for (char ch : std::string("-tvf")) PostKey(CharKey(ch));
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    PostKey(CharKey('y'));
    PostScreenTask(CaptureViewer);
    PostKey(MakeKey(0x1B, SC_ESC, false, 0, 1));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_NE(g_viewed.find("member-one.txt"), std::string::npos) << g_viewed;
    char ext[] = ".JAR";
    char program[256] = "", options[32] = "";
    ASSERT_EQ(FindArchiveTool(ext, program, options), 0);
    EXPECT_STREQ(program, "TAR.EXE");
    EXPECT_STREQ(options, "-tvf");
}

TEST_F(ArchiveTest, MissingArchiveProgram) {
    char ext[] = ".TAR", program[] = "NOSUCHARC.EXE", options[] = "l";
    ASSERT_EQ(SetArchiveTool(ext, program, options), 0u);
    Show("work");
    Select("pack.tar");
    PostKey(CharKey('y'));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Archive program NOSUCHARC.EXE not found");
    EXPECT_FALSE(t.Exists("tmp/pack.LST"));
}

TEST_F(ArchiveTest, PlantedLinkAtTheListFileIsNotFollowed) {
    t.File("outside.txt", "precious");
    t.Link("tmp/pack.LST", t.Host("outside.txt"));
    Show("work");
    Select("pack.tar");
    PostKey(CharKey('y'));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_EQ(t.Read("outside.txt"), "precious");
    EXPECT_TRUE(t.Exists("tmp/pack.LST"));  // the link stays; it is not ours to delete
    EXPECT_NE(BoxText().find("Unable to open"), std::string::npos) << BoxText();
}

TEST_F(ArchiveTest, RefusedEntries) {
    t.Dir("work/sub");
    Show("work");
    for (const char* name : {"..", "sub"}) {
        Select(name);
        EXPECT_EQ(ListArchive(CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Current entry cannot be a archive file");
    }
}

}  // namespace
