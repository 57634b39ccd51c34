// UTF-8 text as cells: widths, cuts that never split a character, the
// cells written for wide characters, marks, joiners, the stand-ins for
// bytes and characters not shown as themselves; case folding; the message buffer's cut on a character boundary.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include <locale.h>
#include <utf8proc.h>

#include "core/celltext.h"
#include "core/messagetext.h"
#include "core/utf8text.h"
#include "platform/cellchar.h"
#include "platform/charclass.h"
#include "platform/console.h"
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
    {"C1 control", "x\xC2\x85y", 3, 2, "x\uFFFD", 2},          // one stand-in for the character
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

// What cells show, a stand-in in brackets; a two-cell character's right half
// adds nothing.
std::string Described(const std::vector<Cell>& cells, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        std::string glyph;
        AppendCellText(&glyph, cells[i].ch);
        out += IsStandInCode(cells[i].ch) ? "[" + glyph + "]" : glyph;
    }
    return out;
}

// Bytes and characters through the writer: what stays itself, and what
// becomes a stand-in, one cell each, with a glyph that says what it is.
TEST(CellText, StandInsAreOneMarkedCellAndToldApart) {
    const struct {
        const char* name;
        std::string text;
        std::string shown;
    } cases[] = {
        {"NUL, 0xFF and a blank", std::string("A\0B\xFF" "C D", 7), "A[\u2400]B[\u00FF]C D"},
        {"invalid bytes in a name", "bad\xFF\xFE.txt", "bad[\u00FF][\u25A0].txt"},
        {"C0 controls and DEL", "a\x01\x1B\x7F", "a[\u263A][\u2190][\u2302]"},
        {"C1 control", "x\xC2\x85\xC2\x9By", "x[\uFFFD][\uFFFD]y"},
        {"zero width space", "zw\u200Bsp", "zw[\u00A6]sp"},
        {"right-to-left override", "rtl\u202Etxt.exe", "rtl[\u00A6]txt.exe"},
        {"joiners between letters, word joiner, byte order mark",
         "a\u200Cb\u200Dc\u2060d\uFEFFe", "a[\u00A6]b[\u00A6]c[\u00A6]d[\u00A6]e"},
        {"marks, embeddings, isolates", "\u200E\u200F\u202A\u202C\u2066\u2069",
         "[\u00A6][\u00A6][\u00A6][\u00A6][\u00A6][\u00A6]"},
        {"line and paragraph separators", "a\u2028b\u2029", "a[\u00A6]b[\u00A6]"},
        {"soft hyphen", "co\u00ADop", "co[\u00A6]op"},
        {"conjoining jamo vowel and final", "\u1100\u1161\u11A8", "\u1100[\uFFFD][\uFFFD]"},
        {"noncharacters", "\uFDD0\uFFFE\uFFFF\U0001FFFF\U0010FFFF", "[\uFFFD][\uFFFD][\uFFFD][\uFFFD][\uFFFD]"},
        {"unassigned", "\uD7FF\U000E0080", "[\uFFFD][\uFFFD]"},
        {"private use", "\uE000\U000F0000", "[\uFFFD][\uFFFD]"},
        {"a mark after a stand-in stands on a blank", "\uFFFF\u0301", "[\uFFFD] \u0301"},
        // What stays itself.
        {"Latin and a combining accent", "Gr\u00FC\u00DFe cafe\u0301", "Gr\u00FC\u00DFe cafe\u0301"},
        {"CJK and precomposed Hangul", "\u65E5\u672C \uD55C", "\u65E5\u672C \uD55C"},
        {"emoji, joined and with a variation selector", "\U0001F468\u200D\U0001F469 \u2764\uFE0F",
         "\U0001F468\U0001F469 \u2764\uFE0F"},
        {"emoji with a skin tone, joined", "\U0001F469\U0001F3FD\u200D\U0001F4BB",
         "\U0001F469\U0001F3FD\U0001F4BB"},
        {"a mark with nothing before it", "\u0301x", " \u0301x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cell> cells(40, Cell{'#', 0});
        const int used = PutText(cells.data(), 40, c.text, 0x1F);
        EXPECT_EQ(Described(cells, used), c.shown);
        EXPECT_EQ(TextCells(c.text), used);
        for (int i = 0; i < used; ++i) EXPECT_EQ(cells[i].attr, 0x1F);
    }
}

// The terminal's table on this machine and ours agree on every character
// shown as itself, and on every glyph a stand-in is drawn with.
TEST(CellText, EveryCharacterShownAsItselfHasTheTerminalsWidth) {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) GTEST_SKIP() << "no C.UTF-8 locale here";
    const locale_t old = uselocale(utf8);
    for (char32_t u = 0xA0; u < 0x110000; ++u) {
        if (u >= 0xD800 && u < 0xE000) continue;
        utf8proc_uint8_t bytes[4];
        const auto n = static_cast<uint32_t>(utf8proc_encode_char(static_cast<utf8proc_int32_t>(u), bytes));
        const TextUnit unit = NextTextUnit(std::string(reinterpret_cast<const char*>(bytes), n));
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(u));
        ASSERT_EQ(unit.bytes, n);
        if (IsStandInCode(unit.code)) {
            ASSERT_EQ(unit.cells, 1);
            continue;
        }
        const int system = wcwidth(static_cast<wchar_t>(u));
        // A mark alone stands on a blank: one cell.
        ASSERT_EQ(unit.cells, system == 0 ? 1 : system);
        ASSERT_EQ(IsWideCode(unit.code), system == 2);
    }
    std::vector<char32_t> glyphs = {U'\u2400', U'\u00FF', U'\u00A6', U'\uFFFD'};
    for (int b = 0; b < 256; ++b) glyphs.push_back(Cp437Glyph(static_cast<uint8_t>(b)));
    for (char32_t g : glyphs) {
        if (g < 0x80) continue;
        EXPECT_TRUE(ShownAsItself(g)) << std::hex << static_cast<uint32_t>(g);
        EXPECT_EQ(wcwidth(static_cast<wchar_t>(g)), 1) << std::hex << static_cast<uint32_t>(g);
    }
    uselocale(old);
    freelocale(utf8);
}

TEST(CellText, BytesThatAreNoCharacterShowOneAtATime) {
    const char* const kBad[] = {"\xC0\x80", "\xC1\xBF", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xED\xA0\x80",
                                "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
                                "\xC3", "\xE6\x97", "\xE6\x97x", "\x80", "\xBF"};
    for (const char* bad : kBad) {
        const TextUnit unit = NextTextUnit(bad);
        EXPECT_EQ(unit.bytes, 1u) << bad;
        EXPECT_EQ(unit.cells, 1) << bad;
        EXPECT_EQ(unit.code, kStandInCell | static_cast<uint8_t>(bad[0])) << bad;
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
