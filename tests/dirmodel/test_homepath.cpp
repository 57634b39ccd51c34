// "~" at the start of a typed path: the home directory in KALVO form, and
// everything else as typed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dirmodel/homepath.h"
#include "platform/drives.h"

namespace {

class HomePath : public ::testing::Test {
protected:
    void SetUp() override {
        const char* home = getenv("HOME");
        had = home != nullptr;
        if (had) saved = home;
        DrivesReset();
    }
    void TearDown() override {
        if (had) {
            setenv("HOME", saved.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        DrivesReset();
    }
    bool had = false;
    std::string saved;
};

TEST_F(HomePath, TildeStandsForHomeAtTheStartOnly) {
    struct Case {
        const char* home;  // null: unset
        const char* drives;
        const char* typed;
        const char* expanded;
    };
    const Case cases[] = {
        {"/home/ann", "", "~", "C:\\home\\ann"},
        {"/home/ann", "", "~/", "C:\\home\\ann"},
        {"/home/ann", "", "~/docs/a.txt", "C:\\home\\ann\\docs/a.txt"},
        {"/home/ann", "", "~\\docs", "C:\\home\\ann\\docs"},
        {"/home/ann", "H=/home/ann", "~/docs", "H:\\docs"},
        {"/", "", "~/etc", "C:\\etc"},
        // Not ours: another user's home, a "~" inside or after the start, a
        // name that begins with "~".
        {"/home/ann", "", "~bob/x", "~bob/x"},
        {"/home/ann", "", "a~/x", "a~/x"},
        {"/home/ann", "", "C:\\~", "C:\\~"},
        {"/home/ann", "", "~.bak", "~.bak"},
        {"/home/ann", "", "", ""},
        // Without a usable HOME nothing changes.
        {nullptr, "", "~/docs", "~/docs"},
        {"relative", "", "~/docs", "~/docs"},
    };
    for (const Case& c : cases) {
        if (c.home) {
            setenv("HOME", c.home, 1);
        } else {
            unsetenv("HOME");
        }
        ASSERT_TRUE(DrivesInit(c.drives, nullptr));
        EXPECT_EQ(ExpandHome(c.typed), c.expanded) << c.typed << " with HOME " << (c.home ? c.home : "unset");
    }
}

TEST_F(HomePath, AnExpansionThatDoesNotFitLeavesTheTextAsTyped) {
    setenv("HOME", "/home/ann", 1);
    char roomy[32] = "~/x";
    EXPECT_TRUE(ExpandHomeIn(roomy, sizeof roomy));
    EXPECT_STREQ(roomy, "C:\\home\\ann\\x");
    char tight[12] = "~/x";
    EXPECT_FALSE(ExpandHomeIn(tight, sizeof tight));
    EXPECT_STREQ(tight, "~/x");
}

}  // namespace
