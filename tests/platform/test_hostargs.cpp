// Command-line arguments looked up on the host: what they name, and their
// KALVO form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/drives.h"
#include "platform/hostargs.h"
#include "support/fixture_tree.h"

namespace {

// Checks how LookUpArgument classifies a command-line argument and which KALVO path it yields. The
// fixture makes "dir" the process's current directory, so relative arguments resolve inside the
// tree, and then sets up the drive table afresh. TearDown undoes both.
class HostArguments : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[PATH_MAX];
        startCwd = getcwd(buf, sizeof buf) ? buf : "/";
        t.Dir("dir/sub");
        t.File("dir/a.txt", "a");
        t.File("dir/b.log", "b");
        t.Link("dir/dangling", "nowhere");
        ASSERT_EQ(chdir(t.Host("dir").c_str()), 0);
        DrivesReset();
        ASSERT_TRUE(DrivesInit(nullptr, nullptr));
    }
    void TearDown() override {
        // A non-fatal failure, so the drive table is still reset when the way back fails. Members
        // are destroyed after TearDown, so the process leaves the tree before t goes away.
        if (chdir(startCwd.c_str()) != 0) ADD_FAILURE() << "chdir back";
        DrivesReset();
    }
    FixtureTree t;
    std::string startCwd;
};

TEST_F(HostArguments, WhatEachArgumentNames) {
    const std::string top = t.Kalvo("dir");
    struct Case {
        std::string arg;
        ArgPath kind;
        std::string kalvo;
    };
    // Wildcards make a Pattern only in host form: the same kind of pattern written with
    // backslashes gives None, though its text is kept.
    const Case cases[] = {
        {t.Host("dir"), ArgPath::Directory, top},
        {t.Host("dir") + "/", ArgPath::Directory, top},
        {"/", ArgPath::Directory, "C:\\"},
        {t.Host("dir/a.txt"), ArgPath::File, top + "\\a.txt"},
        {"./sub", ArgPath::Directory, top + "\\sub"},
        {"sub/../a.txt", ArgPath::File, top + "\\a.txt"},
        {"a.txt", ArgPath::File, top + "\\a.txt"},
        {".", ArgPath::Directory, top},
        {"dangling", ArgPath::File, top + "\\dangling"},
        // A pattern counts when its directory exists, matches or not.
        {"*.log", ArgPath::Pattern, top + "\\*.log"},
        {t.Host("dir") + "/*.none", ArgPath::Pattern, top + "\\*.none"},
        {"nodir/*.log", ArgPath::None, top + "\\nodir\\*.log"},
        // Missing things: host paths with a "/" converted, others kept.
        {"/D3-kalvo-test-missing", ArgPath::None, "C:\\D3-kalvo-test-missing"},
        {"missing.txt", ArgPath::None, "missing.txt"},
        {"-x", ArgPath::None, "-x"},
        // KALVO forms are looked up through the drive table.
        {top + "\\a.txt", ArgPath::File, top + "\\a.txt"},
        {"sub\\..\\a.txt", ArgPath::File, top + "\\a.txt"},
        {top + "\\*.txt", ArgPath::None, top + "\\*.txt"},
        {"Q:\\nothing", ArgPath::None, "Q:\\nothing"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a path left from the previous one can't satisfy the check. The
        // path is compared for None as well.
        std::string kalvo;
        EXPECT_EQ(LookUpArgument(c.arg.c_str(), &kalvo), c.kind) << c.arg;
        EXPECT_EQ(kalvo, c.kalvo) << c.arg;
    }
}

}  // namespace
