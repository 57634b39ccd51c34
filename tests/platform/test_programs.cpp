// Finding programs on PATH and running them: arguments arrive as words,
// output can go to a file, detached programs start and are reaped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/programs.h"

namespace {

// A file that cannot be opened reads as an empty string, just like an empty one.
// DetachedProgramRunsOnItsOwn relies on this when it polls for a file the script has not written
// yet.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own temporary directory with a bin of small shell scripts, and PATH starts at
// that bin. The environment belongs to the whole process, so TearDown puts PATH back and drops OUT
// before the next test.
class ProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConsoleOpenHeadless(80, 25);
        // mkdtemp writes the final name over the X's, so the template has to be a writable array.
        char tmpl[] = "/tmp/kalvo-programs-XXXXXX";
        dir = mkdtemp(tmpl);
        bin = dir + "/bin";
        mkdir(bin.c_str(), 0755);
        // Writes each argument on its own line into the file named by $OUT.
        WriteScript("record", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OUT\"\nexit 3\n");
        WriteScript("tar", "#!/bin/sh\nexit 0\n");
        WriteScript("myed", "#!/bin/sh\nexit 0\n");
        // Copied before setenv changes PATH, since the pointer from getenv may not outlive that
        // change.
        savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        // bin comes first so that its tar is found before the system's; the system directories
        // stay because a script here calls sleep.
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        setenv("OUT", (dir + "/out.txt").c_str(), 1);
        DrivesReset();
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        unsetenv("OUT");
        std::system(("rm -rf " + dir).c_str());
    }
    void WriteScript(const std::string& name, const std::string& body) {
        const std::string path = bin + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the script is completely
        // written before it is made executable or started.
        std::ofstream(path) << body;
        chmod(path.c_str(), 0755);
    }
    std::string dir, bin, savedPath;
};

TEST_F(ProgramsTest, LookupRules) {
    struct Case {
        const char* name;
        const char* expected;  // relative to bin; null: not found
    } cases[] = {
        {"record", "record"},
        {"RECORD", "record"},
        {"RECORD.EXE", "record"},
        {"record.cmd", "record"},
        {"TAR.EXE", "tar"},  // the default archive program's counterpart
        {"NOSUCHPROGRAM.EXE", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string host;
        std::vector<std::string> lead;
        const bool found = FindProgram(c.name, &host, &lead);
        // A null expected name means the lookup must fail; host and lead are then not looked at.
        if (!c.expected) {
            EXPECT_FALSE(found) << c.name;
            continue;
        }
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(host, bin + "/" + c.expected) << c.name;
        EXPECT_TRUE(lead.empty());
    }
}

TEST_F(ProgramsTest, KalvoPathMatchedIgnoringCase) {
    // The option parser upper-cases names: C:\TMP\KALVO-...\BIN\RECORD.
    std::string upper = "C:" + bin;
    // For example /tmp/kalvo-programs-aB3xYz/bin becomes C:\TMP\KALVO-PROGRAMS-AB3XYZ\BIN, so the
    // directories as well as the program must be matched without regard to case. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    for (char& ch : upper) ch = ch == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string host;
    std::vector<std::string> lead;
    ASSERT_TRUE(FindProgram(upper + "\\RECORD", &host, &lead));
    EXPECT_EQ(host, bin + "/record");
    ASSERT_TRUE(FindProgram(upper + "\\RECORD.EXE", &host, &lead));
    EXPECT_EQ(host, bin + "/record");
    EXPECT_FALSE(FindProgram(upper + "\\MISSING", &host, &lead));
}

TEST_F(ProgramsTest, EditorAndShellComeFromTheEnvironment) {
    // The variable holds a command line: its first word is looked up on PATH and the remaining
    // words come back in lead.
    setenv("VISUAL", "myed -n --flag", 1);
    std::string host;
    std::vector<std::string> lead;
    ASSERT_TRUE(FindProgram("EPM.EXE", &host, &lead));
    EXPECT_EQ(host, bin + "/myed");
    EXPECT_EQ(lead, (std::vector<std::string>{"-n", "--flag"}));
    unsetenv("VISUAL");
    // With VISUAL gone EDITOR decides, here with a full path instead of a name to look up.
    setenv("EDITOR", (bin + "/tar").c_str(), 1);
    ASSERT_TRUE(FindProgram("EPM.EXE", &host, &lead));
    EXPECT_EQ(host, bin + "/tar");
    unsetenv("EDITOR");

    setenv("SHELL", (bin + "/record").c_str(), 1);
    ASSERT_TRUE(FindProgram("CMD.EXE", &host, &lead));
    EXPECT_EQ(host, bin + "/record");
    unsetenv("SHELL");
    ASSERT_TRUE(FindProgram("CMD.EXE", &host, &lead));
    EXPECT_EQ(host, "/bin/sh");
}

TEST_F(ProgramsTest, WordsAndListingOptions) {
    EXPECT_EQ(SplitWords("  -v  -o x "), (std::vector<std::string>{"-v", "-o", "x"}));
    EXPECT_TRUE(SplitWords("   ").empty());
    // The options must equal the built-in row's text for that program to be translated: "l /v /o"
    // gives "l", while a plain "v" for the same program gives an empty string.
    EXPECT_EQ(CounterpartListOptions("LHA2.EXE", "l /v /o"), "l");
    EXPECT_EQ(CounterpartListOptions("PKUNZIP2.EXE", "-vn"), "-v");
    EXPECT_EQ(CounterpartListOptions("TAR.EXE", "-tvf"), "");
    EXPECT_EQ(CounterpartListOptions("MYZIP.EXE", "-l"), "");
    // Options other than the built-in row's are the user's and stay.
    EXPECT_EQ(CounterpartListOptions("pkunzip2.exe", "-l"), "");
    EXPECT_EQ(CounterpartListOptions("PKUNZIP2.EXE", ""), "");
    EXPECT_EQ(CounterpartListOptions("LHA2.EXE", "v"), "");
}

TEST_F(ProgramsTest, ANameIsOneArgumentAndRunsNothingElse) {
    // If a shell ever parsed this name, the semicolon would end the command and touch would create
    // the file pwned.
    const std::string evil = "my file \"quoted\"; touch " + dir + "/pwned $(id)";
    int status = -1;
    // The return value tells whether the program could be run, and status carries its exit code.
    // The record script ends with 3, so a nonzero exit still returns 0 here.
    ASSERT_EQ(RunAndWait({bin + "/record", "-x", evil}, RunOutput{}, &status), 0u);
    EXPECT_EQ(status, 3);
    // Exactly two arguments give two lines; a name split at its blanks would give more.
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "-x\n" + evil + "\n");
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
}

TEST_F(ProgramsTest, OutputIntoAFileAndOursStaysAsItWas) {
    // One line goes to standard output and one to standard error, to show that both end up in the
    // file.
    WriteScript("lister", "#!/bin/sh\necho listed \"$1\"\necho oops >&2\n");
    HFILE file = -1;
    std::string kalvo = "C:" + dir + "/LIST.LST";
    // Only the slashes change, not the case, because the file is read back below under its host
    // name LIST.LST.
    for (char& ch : kalvo) ch = ch == '/' ? '\\' : ch;
    ASSERT_EQ(DosOpenWriteNew(kalvo.c_str(), &file), 0u);
    RunOutput out;
    out.file = file;
    int status = -1;
    ASSERT_EQ(RunAndWait({bin + "/lister", "a.zip"}, out, &status), 0u);
    DosClose(file);
    EXPECT_EQ(ReadFile(dir + "/LIST.LST"), "listed a.zip\noops\n");
    // Our own standard output still works and goes where it went.
    EXPECT_NE(fcntl(1, F_GETFD), -1);
    EXPECT_NE(fcntl(2, F_GETFD), -1);
}

TEST_F(ProgramsTest, MissingProgramIsFileNotFound) {
    int status = 0;
    EXPECT_EQ(RunAndWait({bin + "/nothing-here"}, RunOutput{}, &status), static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
    // The failure to start is reported to the caller even though a detached program is not waited
    // for.
    EXPECT_EQ(StartDetached({bin + "/nothing-here"}), static_cast<APIRET>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProgramsTest, DetachedProgramRunsOnItsOwn) {
    WriteScript("later", "#!/bin/sh\nsleep 0.2\necho done > \"$OUT\"\n");
    ASSERT_EQ(StartDetached({bin + "/later"}), 0u);
    // It was not waited for: the marker comes only afterwards.
    EXPECT_NE(ReadFile(dir + "/out.txt"), "done\n");
    // Polls for at most 100 times 50 ms, about 5 seconds, and stops as soon as the marker is
    // there.
    for (int i = 0; i < 100 && ReadFile(dir + "/out.txt") != "done\n"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(ReadFile(dir + "/out.txt"), "done\n");
}

}  // namespace
