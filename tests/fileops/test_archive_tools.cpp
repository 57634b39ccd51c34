// The archive-tool table: its built-in rows, replacing and adding rows, and
// the lookup by extension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/messagetext.h"
#include "fileops/archive_tools.h"
#include "platform/sync.h"
#include "support/world.h"

namespace {

class ArchiveTable : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    // Disarms a failure that no allocation used up; the replacement at the end of the allocation
    // test leaves one armed.
    void TearDown() override { FailNextAllocations(0); }
};

// The rows as "ext|program|options", checking the links both ways.
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    const ArchiveTool* before = nullptr;
    for (const ArchiveTool* t = ArchiveTools; t; t = t->next) {
        // The first row must have a null previous link, and each later one must point at the row
        // just visited. Since the tests compare tables through Rows(), they check the links after
        // a change as well.
        EXPECT_EQ(t->previous, before) << t->extension;
        rows.push_back(std::string(t->extension) + "|" + t->program + "|" + t->options);
        before = t;
    }
    return rows;
}

// The order counts: the replace test addresses .ZIP as index 5, and added rows are expected after
// these seven.
const std::vector<std::string> kBuiltin = {
    ".ARC|ARC2.EXE|v",   ".ARJ|ARJ2.EXE|l",     ".LZH|LHA2.EXE|l /v /o", ".RAM|LOADRAM2.EXE|/G /Q",
    ".TAR|TAR.EXE|-tvf", ".ZIP|PKUNZIP2.EXE|-vn", ".ZOO|ZOO2.EXE|l",
};

TEST_F(ArchiveTable, StartsWithTheSevenBuiltinRowsInOrder) { EXPECT_EQ(Rows(), kBuiltin); }

TEST_F(ArchiveTable, LookupIgnoresCaseAndUpperCasesTheGivenExtension) {
    struct Case {
        const char* given;
        int found;
        const char* program;
        const char* options;
    };
    // A result of 0 means found and 1 not found. The whole extension has to match, dot included,
    // so "zip" and ".zipx" both miss although .ZIP has a row.
    const Case cases[] = {
        {".zip", 0, "PKUNZIP2.EXE", "-vn"}, {".Lzh", 0, "LHA2.EXE", "l /v /o"}, {".ZOO", 0, "ZOO2.EXE", "l"},
        {".rar", 1, "", ""},                {"zip", 1, "", ""},                 {"", 1, "", ""},
        {".zipx", 1, "", ""},
    };
    for (const Case& c : cases) {
        // The lookup writes to its argument, so each case gets a writable copy of the literal.
        char extension[kArchiveExtSize];
        std::strcpy(extension, c.given);
        // Both start empty, and a miss expects them empty still.
        char program[kArchiveProgramSize] = "";
        char options[kArchiveOptionsSize] = "";
        EXPECT_EQ(FindArchiveTool(extension, program, options), c.found) << c.given;
        EXPECT_STREQ(program, c.program) << c.given;
        EXPECT_STREQ(options, c.options) << c.given;
        // Upper case is expected after a miss too: ".rar" comes back as ".RAR".
        std::string upper = c.given;
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(std::string(extension), upper);
    }
}

TEST_F(ArchiveTable, SetReplacesTheRowWithTheSameExtensionInPlace) {
    char extension[] = ".zip";
    char program[] = "unzip";
    ASSERT_EQ(SetArchiveTool(extension, program, "-vN"), NO_ERROR);
    EXPECT_STREQ(extension, ".ZIP");
    // Host programs and their options are case-sensitive: both are kept.
    EXPECT_STREQ(program, "unzip");
    std::vector<std::string> expected = kBuiltin;
    // Only the text of row 5 differs; a row appended instead of replaced would make the table one
    // longer and fail the comparison.
    expected[5] = ".ZIP|unzip|-vN";
    EXPECT_EQ(Rows(), expected);
}

TEST_F(ArchiveTable, SetAppendsANewExtensionAtTheEnd) {
    char jar[] = ".jar";
    char program[] = "PKUNZIP2.EXE";
    ASSERT_EQ(SetArchiveTool(jar, program, "-vn"), NO_ERROR);
    // An entry without an extension can get a row of its own as well.
    char none[] = "";
    char lister[] = "lister";
    // The empty extension is an ordinary key here. It has no built-in row, which is why the lookup
    // test expects "" to miss.
    ASSERT_EQ(SetArchiveTool(none, lister, ""), NO_ERROR);

    std::vector<std::string> expected = kBuiltin;
    expected.push_back(".JAR|PKUNZIP2.EXE|-vn");
    expected.push_back("|lister|");
    EXPECT_EQ(Rows(), expected);

    char lookup[kArchiveExtSize] = ".Jar";
    char found[kArchiveProgramSize];
    // A null options pointer is accepted by a caller that wants only the program.
    EXPECT_EQ(FindArchiveTool(lookup, found, nullptr), 0);
    EXPECT_STREQ(found, "PKUNZIP2.EXE");
    char empty[kArchiveExtSize] = "";
    EXPECT_EQ(FindArchiveTool(empty, found, nullptr), 0);
    EXPECT_STREQ(found, "lister");
}

TEST_F(ArchiveTable, TextsThatDoNotFitTheirFieldsChangeNothing) {
    struct Case {
        std::string extension, program, options;
        APIRET rc;
    };
    // Each field is tried at its longest fitting text and one character beyond: 19 and 20 for the
    // extension with its dot, 255 and 256 for the program, 31 and 32 for the options. The .ZIP
    // case aims at an existing row, where a check made too late would already have replaced the
    // program with P.
    const Case cases[] = {
        {"." + std::string(18, 'E'), std::string(255, 'P'), std::string(31, 'o'), NO_ERROR},
        {"." + std::string(19, 'E'), "P", "", ERROR_FILENAME_EXCED_RANGE},
        {".E", std::string(256, 'P'), "", ERROR_FILENAME_EXCED_RANGE},
        {".E", "P", std::string(32, 'o'), ERROR_FILENAME_EXCED_RANGE},
        {".ZIP", "P", std::string(32, 'o'), ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& c : cases) {
        // Each case needs the built-in table; the row accepted by the first case would otherwise
        // break the comparisons after it.
        ResetWorld();
        // The call takes writable text and may change its case, so copies are passed and c keeps
        // the expected values.
        std::string extension = c.extension;
        std::string program = c.program;
        EXPECT_EQ(SetArchiveTool(extension.data(), program.data(), c.options.c_str()), c.rc) << c.extension;
        const std::vector<std::string> rows = Rows();
        if (c.rc == NO_ERROR) {
            // Seven built-in rows and the new one; the count is asserted before back() relies on
            // it.
            ASSERT_EQ(rows.size(), 8u);
            EXPECT_EQ(rows.back(), c.extension + "|" + c.program + "|" + c.options);
        } else {
            EXPECT_EQ(rows, kBuiltin) << c.extension;
        }
    }
}

TEST_F(ArchiveTable, AFailedAllocationIsReportedAndLeavesTheTable) {
    // Cleared so that the prefix check below can only match text written by this call.
    MessageText[0] = '\0';
    FailNextAllocations(1);
    char extension[] = ".NEW";
    char program[] = "P";
    EXPECT_EQ(SetArchiveTool(extension, program, ""), ERROR_NOT_ENOUGH_MEMORY);
    // Only the start of the message is fixed; what follows the comma is left open.
    EXPECT_EQ(std::string(MessageText).rfind("DosAllocMem error, ", 0), 0u) << MessageText;
    EXPECT_EQ(Rows(), kBuiltin);

    // Replacing needs no new block.
    FailNextAllocations(1);
    char zip[] = ".ZIP";
    // With the next allocation set to fail, NO_ERROR shows that replacing a row asked for none.
    EXPECT_EQ(SetArchiveTool(zip, program, ""), NO_ERROR);
}

TEST_F(ArchiveTable, ResetEmptiesTheTable) {
    ResetArchiveTools();
    EXPECT_EQ(ArchiveTools, nullptr);
    char extension[kArchiveExtSize] = ".ZIP";
    // With an empty table even a built-in extension misses, and both output pointers may be null.
    EXPECT_EQ(FindArchiveTool(extension, nullptr, nullptr), 1);
    ASSERT_EQ(EnterBuiltinArchiveTools(), NO_ERROR);
    // Refilling an emptied table has to give the same rows, order and links as at the start.
    EXPECT_EQ(Rows(), kBuiltin);
}

}  // namespace
