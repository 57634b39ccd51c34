// UTF-8 text as cells: widths, cuts that never split a character, the
// cells written for wide characters, marks, joiners, invalid and control
// bytes; case folding; the message buffer's cut on a character boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <utf8proc.h>

#include "core/celltext.h"
#include "core/messagetext.h"
#include "core/utf8text.h"
#include "platform/cellchar.h"
#include "support/world.h"

namespace {

// What cells show, as the terminal would get it.
std::string Shown(const std::vector<Cell>& cells, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) AppendCellText(&out, cells[i].ch);
    return out;
}

struct Case {
    const char* name;
    std::string text;
    int cells;           // width of the whole text
    int cutWidth;        // a width to cut at
    std::string cutTo;   // what shows in it (kCutWide is a blank)
    int cutCells;        // cells written
};

const std::string k85Wide = [] {
    std::string s;
    for (int i = 0; i < 85; ++i) s += "日";
    return s;
}();

const std::vector<Case> kCases = {
    {"ASCII", "plain.txt", 9, 5, "plain", 5},
    {"accented Latin", "café.txt", 8, 4, "café", 4},
    {"CJK", "日本語.md", 9, 5, "日本 ", 5},
    {"emoji", "emoji 🎉.txt", 12, 7, "emoji  ", 7},
    // Three emoji joined: each keeps its two cells, the joiners show nothing.
    {"joined emoji", "👨\u200D👩\u200D👧", 6, 4, "👨👩", 4},
    {"combining accent", "cafe\u0301!", 5, 4, "cafe\u0301", 4},
    {"invalid byte", "bad\xE9.txt", 8, 4, "bad\u0398", 4},   // 0xE9 through code page 437
    {"control byte", "a\x01" "b", 3, 2, "a\u263A", 2},      // 0x01 is a smiling face
    {"C1 control", "x\xC2\x85y", 4, 3, "x\u252C\u00E0", 3},   // each byte shown on its own
    {"255 bytes of wide characters", k85Wide, 170, 47, k85Wide.substr(0, 23 * 3) + " ", 47},
};

TEST(CellText, WidthsCutsAndCells) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextCells(c.text), c.cells);
        std::vector<Cell> cells(c.cutWidth + 2, Cell{'#', 0});
        const int used = PutText(cells.data(), c.cutWidth, c.text, 0x1F);
        EXPECT_EQ(used, c.cutCells);
        EXPECT_EQ(Shown(cells, used), c.cutTo);
        EXPECT_EQ(cells[c.cutWidth].ch, U'#');  // nothing written past the width
        // A cut never ends inside a character, and what it keeps fits.
        int fit = 0;
        const size_t bytes = FitCells(c.text, c.cutWidth, &fit);
        EXPECT_LE(fit, c.cutWidth);
        EXPECT_EQ(TextCells(c.text.substr(0, bytes)), fit);
        EXPECT_EQ(TextCells(c.text.substr(0, bytes)) + TextCells(c.text.substr(bytes)), c.cells);
        const size_t tail = TailStart(c.text, c.cutWidth);
        EXPECT_LE(TextCells(c.text.substr(tail)), c.cutWidth);
        EXPECT_GE(TextCells(c.text.substr(tail)), c.cutWidth - 1);
        EXPECT_EQ(TextCells(c.text.substr(0, tail)) + TextCells(c.text.substr(tail)), c.cells);
    }
}

TEST(CellText, WideCharacterTakesTwoCellsAndMarksStayWithTheirCharacter) {
    std::vector<Cell> cells(6);
    ASSERT_EQ(PutText(cells.data(), 6, "a日e\u0301", 0x1F), 4);
    EXPECT_EQ(cells[0].ch, U'a');
    EXPECT_EQ(cells[1].ch, U'日');
    EXPECT_EQ(cells[2].ch, kWideTail);
    EXPECT_TRUE(IsWideCode(cells[1].ch));
    std::string shown;
    AppendCellText(&shown, cells[3].ch);
    EXPECT_EQ(shown, "e\u0301");
    // The same character with the same mark gets the same cell code.
    std::vector<Cell> again(2);
    PutText(again.data(), 2, "e\u0301", 0x1F);
    EXPECT_EQ(again[0].ch, cells[3].ch);
    // A Latin-1 character is no code page 437 code.
    PutText(again.data(), 1, "é", 0x1F);
    EXPECT_NE(again[0].ch, U'\xE9');
    shown.clear();
    AppendCellText(&shown, again[0].ch);
    EXPECT_EQ(shown, "é");
}

// Every character read as one unit against the library's own reading: its
// bytes, its cells and its code, so the quick decoding of two- and
// three-byte characters and the widths taken as read (nothing before U+1100
// is wide) can never drift from the library.
TEST(CellText, EveryCharacterReadsAsTheLibraryReadsIt) {
    for (char32_t u = 0; u < 0x110000; ++u) {
        if (u >= 0xD800 && u < 0xE000) continue;
        utf8proc_uint8_t bytes[4];
        const auto n = static_cast<uint32_t>(utf8proc_encode_char(static_cast<utf8proc_int32_t>(u), bytes));
        const std::string text(reinterpret_cast<const char*>(bytes), n);
        const TextUnit unit = NextTextUnit(text);
        const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(u));
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029;
        const bool format = utf8proc_category(static_cast<utf8proc_int32_t>(u)) == UTF8PROC_CATEGORY_CF;
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(u));
        if (control) {
            // Shown a byte at a time through the code page.
            ASSERT_EQ(unit.bytes, 1u);
            ASSERT_EQ(unit.cells, 1);
            ASSERT_EQ(unit.code, static_cast<uint8_t>(text[0]));
            continue;
        }
        ASSERT_EQ(unit.bytes, n);
        if (width == 0 && format) {
            ASSERT_EQ(unit.cells, 0);
            continue;
        }
        ASSERT_EQ(unit.cells, width == 2 ? 2 : 1);
        if (width != 0) {
            ASSERT_EQ(unit.code, u < 0x80 ? u : UnicodeCellCode(u));
            ASSERT_EQ(IsWideCode(unit.code), width == 2);
        }
    }
}

TEST(CellText, BytesThatAreNoCharacterShowOneAtATime) {
    const char* const kBad[] = {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
                                "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                "\xC3", "\xE6\x97", "\xE6\x97x", "\x80", "\xBF"};
    for (const char* bad : kBad) {
        const TextUnit unit = NextTextUnit(bad);
        EXPECT_EQ(unit.bytes, 1u) << bad;
        EXPECT_EQ(unit.cells, 1) << bad;
        EXPECT_EQ(unit.code, static_cast<uint8_t>(bad[0])) << bad;
    }
}

TEST(Utf8Text, FoldingComparesEveryCasedLetter) {
    EXPECT_EQ(CompareFolded("CAFÉ", "café"), 0);
    EXPECT_EQ(CompareFolded("ΑΘΉΝΑ", "αθήνα"), 0);
    EXPECT_EQ(CompareFolded("STRASSE", "straße"), 0);  // full folding: ß is ss
    EXPECT_LT(CompareFolded("apple", "Äpfel"), 0);      // a before ä
    EXPECT_NE(CompareFolded("a\xFF", "a\xC3\xBF"), 0);
    EXPECT_TRUE(StartsWithFolded("Été.txt", "éT"));
    EXPECT_TRUE(StartsWithFolded("日本語.md", "日本"));
    EXPECT_FALSE(StartsWithFolded("café", "cafe"));
    EXPECT_EQ(FoldText("Grüße ÄÖ"), "grüsse äö");
}

TEST(Utf8Text, CharactersThatFoldToBeginWithALetter) {
    struct FoldCase {
        char32_t first;
        std::vector<uint8_t> leads;  // every byte that begins such a character
    } cases[] = {
        {U'k', {'K', 'k', 0xE2}},                    // K, k and the Kelvin sign
        {U's', {'S', 's', 0xC3, 0xC5, 0xE1, 0xEF}},  // ß, ſ, ẞ and the st ligatures
        {U'q', {'Q', 'q'}},
        {U'é', {0xC3}},                              // é and É
        {U'日', {0xE6}},
        {0x110000 + 0xE9, {0xE9}},                   // an invalid byte stands for itself
    };
    for (const FoldCase& c : cases) {
        bool leads[256];
        FoldStartLeadBytes(c.first, leads);
        std::vector<uint8_t> got;
        for (int b = 0; b < 256; ++b)
            if (leads[b]) got.push_back(static_cast<uint8_t>(b));
        EXPECT_EQ(got, c.leads) << static_cast<uint32_t>(c.first);
    }
    EXPECT_EQ(UpperText("straße café \xFF日"), "STRAẞE CAFÉ \xFF日");  // ß has a capital
}

TEST(Utf8Text, LastCharacterStart) {
    EXPECT_EQ(LastCharStart(""), 0u);
    EXPECT_EQ(LastCharStart("ab"), 1u);
    EXPECT_EQ(LastCharStart("aé"), 1u);
    EXPECT_EQ(LastCharStart("a🎈"), 1u);
    EXPECT_EQ(LastCharStart("a\xF0\x9F"), 2u);  // half a character goes one byte at a time
    EXPECT_EQ(LastCharStart("\xE9"), 0u);
    char buf[4];
    EXPECT_EQ(EncodeUtf8(U'🎈', buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "🎈");
    EXPECT_EQ(EncodeUtf8(0xD800, buf), 0u);
}

TEST(MessageCut, NeverInsideACharacter) {
    ResetWorld();
    // The cut mark against every byte of a three-byte character.
    for (int lead = 190; lead < 200; ++lead) {
        const std::string text = std::string(lead, 'x') + "日日日日日日日日日日";
        MessageSet("%s", text.c_str());
        const std::string m = MessageText;
        ASSERT_GE(m.size(), 3u);
        EXPECT_LE(m.size(), kMessageSize - 1);
        EXPECT_EQ(m.substr(m.size() - 3), "...");
        const std::string kept = m.substr(0, m.size() - 3);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << "lead " << lead;
        if (kept.size() > static_cast<size_t>(lead)) {
            EXPECT_EQ((kept.size() - lead) % 3, 0u) << "lead " << lead;
        }
        EXPECT_GE(kept.size(), 194u);  // no more than a character's bytes lost
    }
}

}  // namespace
