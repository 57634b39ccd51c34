// The words for return codes, and composing messages that never run past
// their 200-byte buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/messagetext.h"
#include "support/world.h"

namespace {

// Checks that a return code turns into fixed words, or into the call's name and the number when it
// has none, and that texts too long for their buffer end in "...". The OsErrorText tests work on
// private heap buffers, where mode 1 replaces the text and mode 2 appends to it. The Compose tests
// go through the shared MessageText, which MessageSet starts afresh and MessageAppend extends, so
// each begins from ResetWorld and its calls build on one another in order.
struct Words {
    APIRET rc;
    const char* words;
};

constexpr Words kTable[] = {
    {2, "file/dir not found"},
    {3, "directory not found"},
    {4, "too many open files"},
    {5, "access denied"},
    {6, "invalid handle"},
    {8, "not enough memory"},
    {15, "drive not found"},
    {16, "directory is current in another session"},
    {17, "not same device"},
    {19, "read-only file system"},
    {21, "device not ready"},
    {32, "sharing violation"},
    {50, "not supported"},
    {80, "file exists"},
    {87, "invalid parameter"},
    {99, "device in use"},
    {110, "open failed"},
    {111, "buffer overflow"},
    {112, "disk full"},
    {145, "directory not empty"},
    {206, "name too long"},
    {251, "file/dir is in use by another process"},
    {267, "directory error"},
    {ERROR_NOT_A_DIRECTORY, "not a directory"},
    {ERROR_NO_PRINT_COMMAND, "no lpr or lp to print with"},
    {ERROR_SOURCE_CHANGED, "changed while copied"},
    {ERROR_LINK_LOOP, "too many levels of symbolic links"},
    {ERROR_ENTRY_CHANGED, "replaced while in use"},
};

// A buffer of exactly the message size on the heap, so that a write past it
// is caught.
std::unique_ptr<char[]> Buffer(const std::string& content) {
    auto text = std::make_unique<char[]>(kMessageSize);
    // snprintf ends the text within the buffer, so content of up to 199 characters arrives whole.
    std::snprintf(text.get(), kMessageSize, "%s", content.c_str());
    return text;
}

TEST(OsErrorText, KnownCodesPutOrAppendTheirWords) {
    for (const Words& w : kTable) {
        auto put = Buffer("old text");
        // A call name is passed although the code has words: the expected text shows that the
        // words win and "DosCopy" is left out.
        OsErrorText(w.rc, put.get(), "DosCopy", 1);
        EXPECT_STREQ(put.get(), w.words) << w.rc;

        auto appended = Buffer("Unable to get info for C:\\x, ");
        OsErrorText(w.rc, appended.get(), nullptr, 2);
        EXPECT_EQ(std::string(appended.get()), std::string("Unable to get info for C:\\x, ") + w.words) << w.rc;
    }
}

TEST(OsErrorText, OtherCodesNameTheCallAndTheCode) {
    struct Case {
        APIRET rc;
        const char* call;
        int mode;
        const char* before;
        const char* expected;
    };
    // A null and an empty call name give the same result, and the blank before "rc=" stays, so
    // appending to "Unable, " leaves two blanks. The largest 32-bit code must print as 4294967295,
    // not as -1. Code 0 has no words either and is reported like any other number.
    const Case cases[] = {
        {1, "DosQueryPathInfo", 1, "x", "DosQueryPathInfo error, rc=1"},
        {1, nullptr, 1, "x", " rc=1"},
        {1, "", 1, "x", " rc=1"},
        {355, "VioSetMode", 2, "Invalid video parameters, ", "Invalid video parameters, VioSetMode error, rc=355"},
        {4294967295u, nullptr, 2, "Unable, ", "Unable,  rc=4294967295"},
        {0, "DosDelete", 1, "", "DosDelete error, rc=0"},
    };
    for (const Case& c : cases) {
        auto text = Buffer(c.before);
        OsErrorText(c.rc, text.get(), c.call, c.mode);
        EXPECT_STREQ(text.get(), c.expected) << c.rc;
    }
}

TEST(OsErrorText, AppendingToANearlyFullTextStaysInsideAndMarksTheCut) {
    const std::string lead(190, 'a');
    auto text = Buffer(lead);
    // The lead leaves 199 - 190 = 9 characters. The words need more, so six of them and the three
    // dots fill the rest: "direct...".
    OsErrorText(16, text.get(), nullptr, 2);
    const std::string out = text.get();
    ASSERT_EQ(out.size(), kMessageSize - 1);
    EXPECT_EQ(out, lead + "direct...");

    // With no room at all the mark takes the place of the last three characters already there: 199
    // - 3 = 196 of the old text remain.
    auto full = Buffer(std::string(199, 'b'));
    OsErrorText(1, full.get(), "DosFindFirst", 2);
    EXPECT_EQ(std::string(full.get()), std::string(196, 'b') + "...");

    // A code that is cut never reads as a shorter code.
    auto tight = Buffer(std::string(194, 'c'));
    // " rc=12345" needs 9 characters and only 5 are free, so " r" and the dots are what fits.
    OsErrorText(12345, tight.get(), nullptr, 2);
    EXPECT_EQ(std::string(tight.get()), std::string(194, 'c') + " r...");
}

TEST(OsErrorText, AnUnknownModeLeavesTheTextAlone) {
    auto text = Buffer("kept");
    // Code 5 has words in the table, so only the mode 0 can be the reason that nothing is written.
    OsErrorText(5, text.get(), nullptr, 0);
    EXPECT_STREQ(text.get(), "kept");
}

class Compose : public ::testing::Test {
protected:
    // MessageText is global, and text left by an earlier test would change what the appends
    // produce.
    void SetUp() override { ResetWorld(); }
};

TEST_F(Compose, SetAndAppendFormatIntoMessageText) {
    MessageSet("Unable to open file %s, ", "C:\\a.txt");
    OsErrorText(5, MessageText, nullptr, 2);
    EXPECT_STREQ(MessageText, "Unable to open file C:\\a.txt, access denied");
    MessageAppend(" (%u of %u)", 3u, 9u);
    EXPECT_STREQ(MessageText, "Unable to open file C:\\a.txt, access denied (3 of 9)");
}

TEST_F(Compose, WhatDoesNotFitIsCutAtTheEndAndMarked) {
    const std::string path(255, 'p');
    // The full text would be 14 + 255 + 2 = 271 characters. The 14 of "Unable delete ", 182 of the
    // path and 3 dots make the 199 that fit.
    MessageSet("Unable delete %s, ", path.c_str());
    std::string out = MessageText;
    ASSERT_EQ(out.size(), 199u);
    EXPECT_EQ(out, "Unable delete " + std::string(182, 'p') + "...");

    // Appending to a full text changes nothing but keeps the mark.
    MessageAppend("%s", "access denied");
    EXPECT_EQ(std::string(MessageText), out);

    // A text that fits exactly carries no mark.
    MessageSet("%s", std::string(199, 'q').c_str());
    EXPECT_EQ(std::string(MessageText), std::string(199, 'q'));
    MessageSet("%s", std::string(150, 'r').c_str());
    MessageAppend("%s", std::string(49, 's').c_str());
    EXPECT_EQ(std::string(MessageText), std::string(150, 'r') + std::string(49, 's'));
    // One character more than fits costs three at the end: 150 + 46 + 3 = 199, and the "t" itself
    // is not seen.
    MessageAppend("%s", "t");
    EXPECT_EQ(std::string(MessageText), std::string(150, 'r') + std::string(46, 's') + "...");
}

TEST_F(Compose, MessageTextMayBeItsOwnArgument) {
    MessageSet("%s", "abc");
    // The argument is the destination itself, so the new text has to be complete before the old
    // one is overwritten.
    MessageSet("<%s>", MessageText);
    EXPECT_STREQ(MessageText, "<abc>");
    MessageAppend("%s", MessageText);
    EXPECT_STREQ(MessageText, "<abc><abc>");
}

TEST_F(Compose, AppendCutHonoursAnySize) {
    char small[8] = "ab";
    // Seven characters fit beside the terminator, and "ab" with the addition would be ten. Four
    // are kept and the dots follow.
    AppendCut(small, sizeof small, "cdefghij");
    EXPECT_STREQ(small, "abcd...");
    char tiny[3] = "";
    // Only two characters fit, fewer than the mark needs, so the text is cut without one.
    AppendCut(tiny, sizeof tiny, "xyz");
    EXPECT_STREQ(tiny, "xy");
}

}  // namespace
