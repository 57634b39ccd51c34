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

#include "app/startup.h"
#include "commands/shell.h"
#include "core/keyevent.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "dirscreen/cursor.h"
#include "dirscreen/dirscreen.h"
#include "fileops/archive_tools.h"
#include "fileops/fileop.h"
#include "fileops/programs.h"
#include "op_fixture.h"
#include "platform/console.h"
#include "platform/keydecode.h"
#include "support/world.h"

namespace {

// Works on its own copy, so the caller's string stays as it was. The cast to unsigned char is
// needed because toupper is undefined for negative values, which a plain char holding a byte above
// 127 can be.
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
        // getenv returns a pointer into the environment that the next setenv may invalidate, so
        // the text is copied first.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (t.Host("bin") + ":/usr/bin:/bin").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the whole process, so changes made here would otherwise reach
        // the tests that run later.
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

// Several rows differ in a single input to show that each one counts. With flags 0x20 and execType
// 0, windowed turns type 4 into 7, while the same flags with execType 1 and windowed give 4.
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
        // The flags are printed in decimal, so a failing 0x20 row shows 32.
        EXPECT_EQ(SessionTypeOf(c.found, c.flags, c.execType, c.windowed), c.type)
            << c.flags << " " << c.execType << " " << c.windowed;
    }
}

TEST_F(ProgramsCommandTest, EditRunsTheEditorWithItsOptionsAndTheName) {
    // Blanks, quotes and a semicolon are characters a shell would act on. They must reach the
    // editor as plain text inside one argument.
    t.File("work/my \"odd\"; name.txt", "text");
    Show("work");
    Select("my \"odd\"; name.txt");
    // The file on disk is bin/record in small letters. The path is set in capitals, so the editor
    // starts only if the lookup ignores case.
    std::strcpy(Settings.EditorProgram, Upper(t.Kalvo("bin/RECORD")).c_str());
    // The options are split at blanks, and the blank at the end must not add an empty argument,
    // which would show as an empty line in the record.
    std::strcpy(Settings.EditorOptions, "-R -X ");
    Answers({Key('y')});
    // Cleared so that the bit tested below can only come from EditEntry.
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
    // A directory is refused before any question, so no answer is queued for it.
    Select("sub");
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "Current entry cannot be editted");
    Select("a.txt");
    Answers({Key('n')});
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(Recorded(), "<none>");
    std::strcpy(Settings.EditorProgram, "NOSUCHEDITOR.EXE");
    // The question is still asked for an editor that doesn't exist. The failure shows only when
    // the program is started, and the message gives the name as it was set.
    Answers({Key('y')});
    EXPECT_EQ(EditEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(BoxText(), "NOSUCHEDITOR.EXE execute failed, file/dir not found");
}

TEST_F(ProgramsCommandTest, ExecuteWaitsAndPassesTheArguments) {
    Script("work/prog", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n");
    Show("work");
    Select("prog");
    // The first answer is the argument line, the second the key that decides about waiting: n
    // waits for the program, y returns at once, a gives up. The two blanks count as one separator
    // and the semicolon is an ordinary character, so "one  two;rm" becomes the two arguments "one"
    // and "two;rm".
    Answers({Line("one  two;rm"), Key('n')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "one\ntwo;rm\n");
    EXPECT_TRUE(IsSet(DirModified));
}

TEST_F(ProgramsCommandTest, ExecuteWithoutWaitingReturnsAtOnce) {
    // The pause leaves time to see that ExecuteEntry came back before the script wrote anything.
    Script("work/slow", "sleep 0.3\necho late > \"$RECORD\"\n");
    Show("work");
    Select("slow");
    Answers({Line(""), Key('y')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "<none>");  // not waited for
    // Looks up to 100 times, 50 ms apart, so about five seconds at most. It compares the whole
    // text because the file exists, still empty, for a moment before echo writes to it. Waiting
    // also lets the script finish before TearDown.
    for (int i = 0; i < 100 && Recorded() != "late\n"; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Recorded(), "late\n");
}

TEST_F(ProgramsCommandTest, CommandFileRunsThroughTheShell) {
    t.File("work/job.sh", "echo never run directly\n");
    Show("work");
    Select("job.sh");
    // SHELL names the recorder, so the command file's own echo never runs. The record shows what
    // the shell was given: the file's name first, then the typed argument.
    setenv("SHELL", t.Host("bin/record").c_str(), 1);
    Answers({Line("x"), Key('n')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpDone);
    EXPECT_EQ(Recorded(), "job.sh\nx\n");
}

TEST_F(ProgramsCommandTest, ExecuteRefusalsAndAbort) {
    t.Dir("work/sub");
    Script("work/prog", "touch \"$RECORD\"\n");
    Show("work");
    // Both names are refused before the argument question, so no answers are queued.
    for (const char* name : {"..", "sub"}) {
        Select(name);
        EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Current entry cannot be executed");
    }
    Select("prog");
    // Giving up is possible at either question: a at the second one, then Esc at the argument
    // line.
    Answers({Line(""), Key('a')});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
    Answers({Esc()});
    EXPECT_EQ(ExecuteEntry(CurrentEntry()), OpFailed);
    EXPECT_EQ(Recorded(), "<none>");
}

TEST_F(ProgramsCommandTest, ShellRunsAndReleasesTheKeyboard) {
    setenv("SHELL", t.Host("bin/record").c_str(), 1);
    // With CMD.EXE as the shell program, what starts is the program SHELL names. The empty record
    // below proves that it ran and got no arguments.
    std::strcpy(Settings.ShellProgram, "CMD.EXE");
    // Reset first, so that an earlier post can't pass for the one ShellToPrompt has to make.
    DosResetEventSem(ShellDone);
    EXPECT_EQ(ShellToPrompt(), 0);
    EXPECT_EQ(Recorded(), "");
    EXPECT_TRUE(EventPosted(ShellDone));

    std::strcpy(Settings.ShellProgram, "NOSUCHSHELL");
    DosResetEventSem(ShellDone);
    EXPECT_NE(ShellToPrompt(), 0);
    EXPECT_TRUE(EventPosted(ShellDone));  // released also when nothing ran
}

// What a program KALVO waited for changed is shown at once: the directory is
// read again, the light bar on the same name where it still exists, else at
// the same place.
TEST_F(ProgramsCommandTest, AfterAWaitedProgramTheDirectoryIsReadAgain) {
    struct Case {
        const char* what;
        const char* script;  // run in the directory on show, the entry's name as $1 for the editor
        // True runs the script through ShellToPrompt, false through EditEntry.
        bool shell;
        const char* before;  // the light bar's entry before
        const char* after;   // and after the re-read
    };
    // In the first row a-new.txt moves m.txt one place down, and the light bar must follow the
    // name. In the last row m.txt and z.txt become z.txt and zz.txt, so the place m.txt had now
    // holds z.txt.
    const Case cases[] = {
        {"the shell makes a file that sorts first", "touch a-new.txt\n", true, "m.txt", "m.txt"},
        {"the editor writes a file beside it", "touch b-backup.txt\n", false, "m.txt", "m.txt"},
        {"the editor renames the file away", "mv \"$1\" zz.txt\n", false, "m.txt", "z.txt"},
    };
    for (const Case& c : cases) {
        t.Dir("work");
        // The rows share one directory, so files made by an earlier row must go first. An
        // a-new.txt left from the first row would already be listed when the second begins.
        for (const char* name : {"a-new.txt", "b-backup.txt", "zz.txt"}) {
            if (t.Exists(std::string("work/") + name)) {
                ASSERT_EQ(unlink(t.Host(std::string("work/") + name).c_str()), 0);
            }
        }
        t.File("work/m.txt");
        t.File("work/z.txt");
        Show("work");
        Select(c.before);
        Script("bin/changer", c.script);
        ClearBit(DirModified);
        if (c.shell) {
            setenv("SHELL", t.Host("bin/changer").c_str(), 1);
            std::strcpy(Settings.ShellProgram, "CMD.EXE");
            EXPECT_EQ(ShellToPrompt(), 0) << c.what;
        } else {
            // A bare name, found through the PATH that SetUp put together.
            std::strcpy(Settings.EditorProgram, "changer");
            // Options come before the name on the command line, so any left here would become $1
            // and the script's mv would get an option for a file.
            Settings.EditorOptions[0] = '\0';
            Answers({Key('y')});
            EXPECT_EQ(EditEntry(CurrentEntry()), OpDone) << c.what;
        }
        EXPECT_TRUE(IsSet(DirModified)) << c.what;
        // Taken before the list is freed, as the re-read sets the cursor anew.
        const int32_t cursorBefore = DirList.cursor;
        FreeDirList();
        ASSERT_EQ(ReadDirList(), 0) << MessageText;
        ASSERT_NE(CurrentEntry(), nullptr);
        EXPECT_STREQ(CurrentEntry()->name, c.after) << c.what;
        // The index is compared only where the name is gone. Where the name survives, its index
        // may rightly change, as in the first row.
        if (std::strcmp(c.before, c.after) != 0) {
            EXPECT_EQ(DirList.cursor, cursorBefore) << c.what;
        }
        // The name to return to must be used up by this read, or a later one could move the light
        // bar back to it.
        EXPECT_STREQ(DirList.keepName, "") << c.what;
    }
}

// ---- archive listing ----------------------------------------------------

std::string g_viewed;  // the file screen's text rows while it waited

// ListArchive returns only after the file screen is left, so the rows are copied while it is up.
// The line break after each row keeps a search from matching across two rows.
void CaptureViewer() {
    g_viewed.clear();
    for (uint16_t row = 2; row < 23; ++row) g_viewed += HeadlessText(row) + "\n";
}

class ArchiveTest : public ProgramsCommandTest {
protected:
    void SetUp() override {
        ProgramsCommandTest::SetUp();
        t.Dir("tmp");
        // The backslash at the end belongs to the setting, the same form SetTempDir produces.
        std::string tmp = t.Kalvo("tmp") + "\\";
        std::strcpy(Settings.TempDir, tmp.c_str());
        t.File("work/member-one.txt", "1");
        t.File("work/member-two.txt", "2");
        const std::string work = t.Host("work");
        // tar runs inside work, so the members are stored under bare names without the fixture's
        // path.
        ASSERT_EQ(std::system(("cd '" + work + "' && tar cf pack.tar member-one.txt member-two.txt").c_str()), 0);
        // This global outlives a test, and text from an earlier listing could satisfy a later
        // search.
        g_viewed.clear();
    }
    // y to the question, a look at the file screen, Esc to leave it.
    void ListAndLeave(char answer = 'y') {
        // All three are queued before ListArchive is called, because it does not return until the
        // viewer is closed. The capture must stand before the Esc, or the listing would be gone
        // when the rows are read.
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
    // The list file takes the archive's base name with the extension LST, in TempDir.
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

    // The kept listing stays; each later one gets a name of its own.
    Settings.ArchiveAction = 'P';
    ListAndLeave();
    // Queued after the Esc from ListAndLeave, because the delete question comes once the viewer is
    // closed.
    PostKey(CharKey('n'));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_TRUE(t.Exists("tmp/pack-2.LST"));
    EXPECT_EQ(BoxText().find("Delete archive list file "), 0u) << BoxText();
    // The path before \tmp depends on where the fixture lies, so only the start and the end of the
    // message are compared.
    EXPECT_NE(BoxText().find("\\tmp\\pack-2.LST? ([Y]/[n])"), std::string::npos) << BoxText();
    // pack.LST and pack-2.LST are both taken by now, so this listing goes to pack-3.LST. Enter
    // takes the default Y and deletes that file alone.
    ListAndLeave();
    PostKey(MakeKey(0x0D, SC_ENTER, false, 0, 1));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_FALSE(t.Exists("tmp/pack-3.LST"));
    EXPECT_TRUE(t.Exists("tmp/pack.LST"));
    EXPECT_TRUE(t.Exists("tmp/pack-2.LST"));
}

TEST_F(ArchiveTest, ZipListsWhenUnzipIsThere) {
    // zip makes the archive and unzip lists it, so the test needs both.
    if (std::system("command -v zip >/dev/null && command -v unzip >/dev/null") != 0) GTEST_SKIP() << "no zip";
    const std::string work = t.Host("work");
    ASSERT_EQ(std::system(("cd '" + work + "' && zip -q pack.zip member-one.txt").c_str()), 0);
    Show("work");
    Select("pack.zip");
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_NE(g_viewed.find("member-one.txt"), std::string::npos) << g_viewed;
}

// The built-in row's options are translated for the program that stands in
// for PKUNZIP2.EXE; options the user set (with /C, or kept with c) are used
// as given.
TEST_F(ArchiveTest, UserOptionsReachTheListerAsGiven) {
    // Stands before any installed unzip on PATH. It never reads the archive, so two bytes are
    // enough for the files below.
    Script("bin/unzip", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$RECORD\"\n");
    t.File("work/pack.zip", "PK");
    t.File("work/pack.jar", "PK");
    // The empty options of the last row must add no argument at all, not an empty one, and "-Z -1"
    // must arrive as two.
    struct Case {
        const char* extension;  // the row set before the listing; null: the built-in .ZIP row
        const char* options;
        const char* entry;
        std::string recorded;
    } cases[] = {
        {nullptr, nullptr, "pack.zip", "-v\npack.zip\n"},
        {".ZIP", "-l", "pack.zip", "-l\npack.zip\n"},
        {".JAR", "-Z -1", "pack.jar", "-Z\n-1\npack.jar\n"},
        {".ZIP", "", "pack.zip", "pack.zip\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + std::string(" ") + (c.options ? c.options : "built-in"));
        // Starts each row from the built-in table, so that the -l set for .ZIP in one row does not
        // last into the next.
        ResetArchiveTools();
        ASSERT_EQ(EnterBuiltinArchiveTools(), 0u);
        if (c.extension) {
            char ext[8], program[] = "PKUNZIP2.EXE", options[32];
            std::strcpy(ext, c.extension);
            std::strcpy(options, c.options);
            ASSERT_EQ(SetArchiveTool(ext, program, options), 0u);
        }
        // Without this, a lister that failed to start would leave the previous row's arguments to
        // be compared.
        std::remove(t.Host("record.txt").c_str());
        Show("work");
        Select(c.entry);
        ListAndLeave();
        EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
        EXPECT_EQ(Recorded(), c.recorded);
    }
}

TEST_F(ArchiveTest, UnknownExtensionAsksForTheStandardOne) {
    // The content is still a tar archive; only the extension is one the table doesn't know.
    ASSERT_EQ(std::rename(t.Host("work/pack.tar").c_str(), t.Host("work/pack.jar").c_str()), 0);
    Show("work");
    Select("pack.jar");
    // XYZ matches no known type, so the question comes again with "Bad type" in front, and Esc
    // then ends the command.
    Answers({Key('y'), Line("XYZ"), Esc()});
    EXPECT_EQ(ListArchive(CurrentEntry()), OpFailed);
    EXPECT_EQ(Asked(), (Strings{"List archive file pack.jar? ([Y]/[n]/[c]hange options)",
                                "What is the STANDARD extension for this archive type?>",
                                "Bad type. What is the STANDARD extension for this archive type?>"}));

    // c: the typed standard extension finds tar; the new options are kept
    // for the entry's own extension, so the next listing asks nothing.
    ResetInput();
    // The keys follow the order of the questions: c, the standard extension with Enter, the new
    // options with Enter, and y before the viewer opens.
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
    // Looked up under .JAR, not .TAR: the program comes from the tar row, the options are those
    // just typed.
    ASSERT_EQ(FindArchiveTool(ext, program, options), 0);
    EXPECT_STREQ(program, "TAR.EXE");
    EXPECT_STREQ(options, "-tvf");
}

TEST_F(ArchiveTest, MissingArchiveProgram) {
    char ext[] = ".TAR", program[] = "NOSUCHARC.EXE", options[] = "l";
    // Takes the place of the .TAR row, so a real tar on PATH is not used.
    ASSERT_EQ(SetArchiveTool(ext, program, options), 0u);
    Show("work");
    Select("pack.tar");
    // Only the y is queued: no viewer opens when the program is missing, so there is no Esc to
    // post. The result is still OpDone, and the message box is what tells of the failure.
    PostKey(CharKey('y'));
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    EXPECT_EQ(BoxText(), "Archive program NOSUCHARC.EXE not found");
    EXPECT_FALSE(t.Exists("tmp/pack.LST"));
}

// Whatever already has the list file's name stays as it is, whichever way
// the listing is disposed of: the listing goes to a new name beside it.
TEST_F(ArchiveTest, NamesAlreadyTakenAreNeverReplacedNorDeleted) {
    // The link in the second row points here. Writing the listing through the link would change
    // this text.
    t.File("outside.txt", "precious");
    struct Case {
        const char* what;
        char action;
    } cases[] = {{"user's file", 'D'}, {"planted link", 'D'}, {"user's file", 'K'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.action);
        std::string taken = "tmp/pack.LST";
        if (std::string(c.what) == "planted link") {
            t.Link(taken, t.Host("outside.txt"));
        } else {
            t.File(taken, "my own notes");
        }
        Show("work");
        Select("pack.tar");
        Settings.ArchiveAction = c.action;
        ListAndLeave();
        EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
        EXPECT_NE(g_viewed.find("member-one.txt"), std::string::npos) << g_viewed;
        EXPECT_EQ(t.Read("outside.txt"), "precious");
        ASSERT_TRUE(t.Exists(taken));
        if (std::string(c.what) != "planted link") {
            EXPECT_EQ(t.Read(taken), "my own notes");
        }
        // The listing goes to pack-2.LST in each row: D deletes it after viewing, K leaves it.
        EXPECT_EQ(t.Exists("tmp/pack-2.LST"), c.action == 'K');
        // remove takes away the link itself and not its target. If the link stayed, the next row's
        // t.File would write its notes through it into outside.txt.
        std::remove(t.Host(taken).c_str());
        std::remove(t.Host("tmp/pack-2.LST").c_str());
    }
}

// Kept listings of archives with the same base name each keep their own file.
TEST_F(ArchiveTest, KeptListingsAreNeverOverwritten) {
    const std::string work = t.Host("work");
    // This archive shares the base name but holds only member-two.txt, so the text of each kept
    // list tells which archive it came from.
    ASSERT_EQ(std::system(("cd '" + work + "' && mkdir other && tar cf other/pack.tar member-two.txt").c_str()),
              0);
    Settings.ArchiveAction = 'K';
    Show("work");
    Select("pack.tar");
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    Show("work/other");
    Select("pack.tar");
    ListAndLeave();
    EXPECT_EQ(ListArchive(CurrentEntry()), OpDone);
    ASSERT_TRUE(t.Exists("tmp/pack.LST"));
    ASSERT_TRUE(t.Exists("tmp/pack-2.LST"));
    // member-one.txt is still in the first list, so the second did not replace it. Its absence
    // from pack-2.LST shows that the two were not mixed.
    EXPECT_NE(t.Read("tmp/pack.LST").find("member-one.txt"), std::string::npos);
    EXPECT_EQ(t.Read("tmp/pack-2.LST").find("member-one.txt"), std::string::npos);
    EXPECT_NE(t.Read("tmp/pack-2.LST").find("member-two.txt"), std::string::npos);
}

// The list file's directory: TMP, else TMPDIR, else /tmp, each only when
// files can be made there; the current directory only as the last resort.
TEST_F(ArchiveTest, ListDirectoryIsTheFirstWritableTemporaryDirectory) {
    t.Dir("tmpdir");
    const char* savedTmp = std::getenv("TMP");
    const char* savedTmpDir = std::getenv("TMPDIR");
    // Copied before the loop changes the variables. The pointers serve afterwards only to tell
    // whether a variable was set.
    const std::string keepTmp = savedTmp ? savedTmp : "", keepTmpDir = savedTmpDir ? savedTmpDir : "";
    // "missing" does not exist, so TMPDIR is taken. In the last row TMP names a plain file, in
    // which no file can be made, and with TMPDIR unset the choice falls to /tmp, written C:\tmp\.
    struct Case {
        const char* tmp;     // null: unset; relative to the fixture
        const char* tmpdir;
        std::string expect;  // KALVO form
    } cases[] = {
        {"tmp", "tmpdir", t.Kalvo("tmp") + "\\"},
        {nullptr, "tmpdir", t.Kalvo("tmpdir") + "\\"},
        {"missing", "tmpdir", t.Kalvo("tmpdir") + "\\"},
        {"work/member-one.txt", nullptr, "C:\\tmp\\"},
    };
    for (const Case& c : cases) {
        if (c.tmp) setenv("TMP", t.Host(c.tmp).c_str(), 1); else unsetenv("TMP");
        if (c.tmpdir) setenv("TMPDIR", t.Host(c.tmpdir).c_str(), 1); else unsetenv("TMPDIR");
        SetTempDir();
        EXPECT_EQ(std::string(Settings.TempDir), c.expect) << (c.tmp ? c.tmp : "-");
    }
    // A variable that was not set before is removed again, not left behind empty.
    if (savedTmp) setenv("TMP", keepTmp.c_str(), 1); else unsetenv("TMP");
    if (savedTmpDir) setenv("TMPDIR", keepTmpDir.c_str(), 1); else unsetenv("TMPDIR");
}

TEST_F(ArchiveTest, RefusedEntries) {
    t.Dir("work/sub");
    Show("work");
    // Refused before the list question, so no key is posted.
    for (const char* name : {"..", "sub"}) {
        Select(name);
        EXPECT_EQ(ListArchive(CurrentEntry()), OpFailed);
        EXPECT_EQ(BoxText(), "Current entry cannot be a archive file");
    }
}

}  // namespace
