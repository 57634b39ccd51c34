// Terminal bytes in, OS/2 key and mouse records out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keydecode.h"

namespace {

std::vector<DecodedInput> Decode(std::string bytes, bool flush = true) {
    std::vector<DecodedInput> out;
    DecodeInput(bytes, flush, 7, out);
    return out;
}

struct KeyCase {
    const char* name;
    std::string bytes;
    uint8_t ch, scan;
    bool extended;
    uint16_t state;
};

TEST(KeyDecode, SingleKeys) {
    const KeyCase cases[] = {
        {"F1 ss3", "\x1bOP", 0, 0x3B, true, 0},
        {"F1 linux", "\x1b[[A", 0, 0x3B, true, 0},
        {"F2", "\x1bOQ", 0, 0x3C, true, 0},
        {"F3 csi", "\x1b[13~", 0, 0x3D, true, 0},
        {"F5", "\x1b[15~", 0, 0x3F, true, 0},
        {"F10", "\x1b[21~", 0, 0x44, true, 0},
        {"Alt+F1", "\x1b[1;3P", 0, 0x68, true, KBD_ALT},
        {"Up", "\x1b[A", 0xE0, 0x48, true, 0},
        {"Up app", "\x1bOA", 0xE0, 0x48, true, 0},
        {"Down", "\x1b[B", 0xE0, 0x50, true, 0},
        {"Left", "\x1b[D", 0xE0, 0x4B, true, 0},
        {"Right", "\x1b[C", 0xE0, 0x4D, true, 0},
        {"Home", "\x1b[H", 0xE0, 0x47, true, 0},
        {"Home vt", "\x1b[1~", 0xE0, 0x47, true, 0},
        {"End", "\x1b[F", 0xE0, 0x4F, true, 0},
        {"End vt", "\x1b[4~", 0xE0, 0x4F, true, 0},
        {"PgUp", "\x1b[5~", 0xE0, 0x49, true, 0},
        {"PgDn", "\x1b[6~", 0xE0, 0x51, true, 0},
        {"Ins", "\x1b[2~", 0xE0, 0x52, true, 0},
        {"Del", "\x1b[3~", 0xE0, 0x53, true, 0},
        {"Alt+Left", "\x1b[1;3D", 0, 0x9B, true, KBD_ALT},
        {"Alt+Left esc", "\x1b\x1b[D", 0, 0x9B, true, KBD_ALT},
        {"Alt+Ins", "\x1b[2;3~", 0, 0xA2, true, KBD_ALT},
        {"Alt+Del", "\x1b[3;3~", 0, 0xA3, true, KBD_ALT},
        {"Ctrl+Left", "\x1b[1;5D", 0xE0, 0x73, true, KBD_CTRL},
        // Shift on the cursor and editing keys reaches the screens, which
        // each have their rule for it.
        {"Shift+Up", "\x1b[1;2A", 0xE0, 0x48, true, KBD_LEFTSHIFT},
        {"Shift+End", "\x1b[1;2F", 0xE0, 0x4F, true, KBD_LEFTSHIFT},
        {"Shift+PgDn", "\x1b[6;2~", 0xE0, 0x51, true, KBD_LEFTSHIFT},
        {"Shift+Del", "\x1b[3;2~", 0xE0, 0x53, true, KBD_LEFTSHIFT},
        {"Ctrl+Shift+Right", "\x1b[1;6C", 0xE0, 0x74, true, KBD_CTRL | KBD_LEFTSHIFT},
        {"Shift+F2", "\x1b[1;2Q", 0, 0x55, true, KBD_LEFTSHIFT},
        {"Enter", "\r", 0x0D, 0x1C, false, 0},
        {"keypad Enter", "\x1bOM", 0x0D, 0xE0, false, 0},
        {"Tab", "\t", 0x09, 0x0F, false, 0},
        {"Backspace", "\x7f", 0x08, 0x0E, false, 0},
        {"Space", " ", ' ', 0x39, false, 0},
        {"a", "a", 'a', 0x1E, false, 0},
        {"Z", "Z", 'Z', 0x2C, false, 0},
        {"4", "4", '4', 0x05, false, 0},
        {"backslash", "\\", '\\', 0x2B, false, 0},
        {"Ctrl+C", "\x03", 0x03, 0x2E, false, KBD_CTRL},
        {"Ctrl+Z", "\x1a", 0x1A, 0x2C, false, KBD_CTRL},
        {"Ctrl+backslash", "\x1c", 0x1C, 0x2B, false, KBD_CTRL},
        {"Alt+o", "\x1bo", 0, 0x18, true, KBD_ALT},
        {"Alt+O", "\x1bO", 0, 0x18, true, KBD_ALT},
        {"Alt+1", "\x1b" "1", 0, 0x78, true, KBD_ALT},
        {"Alt+5", "\x1b" "5", 0, 0x7C, true, KBD_ALT},
        {"Alt+Space", "\x1b ", 0, 0x39, true, KBD_ALT},
        {"lone Esc", "\x1b", 0x1B, 0x01, false, 0},
        {"UTF-8 byte", "\xc3", 0xC3, 0, false, 0},
    };
    for (const KeyCase& c : cases) {
        const auto out = Decode(c.bytes);
        ASSERT_EQ(out.size(), 1u) << c.name;
        ASSERT_EQ(out[0].kind, DecodedInput::Key) << c.name;
        const KBDKEYINFO& k = out[0].key;
        EXPECT_EQ(k.chChar, c.ch) << c.name;
        EXPECT_EQ(k.chScan, c.scan) << c.name;
        EXPECT_EQ((k.fbStatus & KBD_EXTENDED) != 0, c.extended) << c.name;
        EXPECT_NE(k.fbStatus, 0) << c.name;
        EXPECT_EQ(k.fsState, c.state) << c.name;
        EXPECT_EQ(k.time, 7u) << c.name;
    }
}

TEST(KeyDecode, EscWaitsForWhatFollows) {
    // Without the wait being over, an Esc or a cut sequence stays pending.
    for (std::string pending : {std::string("\x1b"), std::string("\x1b["), std::string("\x1b[1;3"),
                                std::string("\x1b[<0;10")}) {
        std::string buf = pending;
        std::vector<DecodedInput> out;
        DecodeInput(buf, false, 1, out);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(buf, pending);
    }
    // A sequence completed by the next read decodes whole.
    std::string buf = "\x1b[";
    std::vector<DecodedInput> out;
    DecodeInput(buf, false, 1, out);
    buf += "B";
    DecodeInput(buf, false, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.chScan, 0x50);
    EXPECT_TRUE(buf.empty());
}

TEST(KeyDecode, Utf8CharactersAreOneKeyEachEvenWhenSplitAcrossReads) {
    const std::string typed = "fête 🎈日";
    // Every split of the bytes into two reads gives the same keys.
    for (size_t cut = 0; cut <= typed.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        std::string buf = typed.substr(0, cut);
        std::vector<DecodedInput> out;
        DecodeInput(buf, false, 1, out);
        buf += typed.substr(cut);
        DecodeInput(buf, false, 1, out);
        EXPECT_TRUE(buf.empty());
        const std::u32string want = U"fête 🎈日";
        ASSERT_EQ(out.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) {
            const KBDKEYINFO& key = out[k].key;
            if (want[k] < 0x80) {
                EXPECT_EQ(key.chChar, want[k]);
                EXPECT_EQ(key.uchar, 0u);
            } else {
                EXPECT_EQ(key.uchar, want[k]) << k;
                EXPECT_EQ(key.chChar, 0);
                EXPECT_EQ(key.chScan, 0);
                EXPECT_FALSE(key.fbStatus & KBD_EXTENDED);
            }
        }
    }
}

TEST(KeyDecode, InvalidUtf8IsOneByteKeyEach) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint8_t> chars;  // one key per byte, the byte as its character
    };
    const Case cases[] = {
        {"lone continuation", "\x80", {0x80}},
        {"overlong", "\xC0\xAF", {0xC0, 0xAF}},
        {"surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        {"cut by an ASCII byte", "\xE6\x97" "a", {0xE6, 0x97, 'a'}},
        {"lead byte FF", "\xFF", {0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = Decode(c.bytes);
        ASSERT_EQ(out.size(), c.chars.size());
        for (size_t k = 0; k < out.size(); ++k) {
            EXPECT_EQ(out[k].key.chChar, c.chars[k]);
            EXPECT_EQ(out[k].key.uchar, 0u);
        }
    }
    // A start that can no longer become a character is not waited for.
    std::string buf = "\xE0\x80";
    std::vector<DecodedInput> out;
    DecodeInput(buf, false, 1, out);
    EXPECT_EQ(out.size(), 2u);
    // One that still can is, until the terminal goes quiet.
    buf = "\xF0\x9F\x8E";
    out.clear();
    DecodeInput(buf, false, 1, out);
    EXPECT_TRUE(out.empty());
    DecodeInput(buf, true, 1, out);
    EXPECT_EQ(out.size(), 3u);
    // Esc before a character: the character with Alt.
    const auto alt = Decode("\x1b" "é");
    ASSERT_EQ(alt.size(), 1u);
    EXPECT_EQ(alt[0].key.uchar, U'é');
    EXPECT_EQ(alt[0].key.fsState, KBD_ALT);
}

TEST(KeyDecode, BurstKeepsOrder) {
    const auto out = Decode("ab\x1b[A\r\x1bOP");
    ASSERT_EQ(out.size(), 5u);
    const uint8_t scans[] = {0x1E, 0x30, 0x48, 0x1C, 0x3B};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(out[i].key.chScan, scans[i]) << i;
}

TEST(KeyDecode, SgrMouse) {
    struct Case {
        std::string bytes;
        uint16_t fs, row, col;
    } cases[] = {
        {"\x1b[<0;10;5M", MOUSE_BN1_DOWN, 4, 9},
        {"\x1b[<2;1;1M", MOUSE_BN2_DOWN, 0, 0},
        {"\x1b[<35;80;25M", MOUSE_MOTION, 24, 79},
        {"\x1b[<32;3;4M", MOUSE_MOTION_WITH_BN1_DOWN, 3, 2},
        {"\x1b[<0;10;5m", 0, 4, 9},
    };
    for (const Case& c : cases) {
        const auto out = Decode(c.bytes);
        ASSERT_EQ(out.size(), 1u);
        ASSERT_EQ(out[0].kind, DecodedInput::Mouse);
        EXPECT_EQ(out[0].mouse.fs, c.fs);
        EXPECT_EQ(out[0].mouse.row, c.row);
        EXPECT_EQ(out[0].mouse.col, c.col);
        EXPECT_NE(out[0].mouse.time, 0u);
    }
}

// Two Escs that arrive in one read are two presses of Esc, not Alt+Esc; an
// Esc before a whole sequence is still Alt on that key.
TEST(KeyDecode, TwoEscsInOneReadAreTwoEscKeys) {
    for (const std::string& bytes : {std::string("\x1b\x1b"), std::string("\x1b\x1b\x1b")}) {
        const auto out = Decode(bytes);
        ASSERT_EQ(out.size(), bytes.size());
        for (const auto& d : out) {
            EXPECT_EQ(d.key.chScan, SC_ESC);
            EXPECT_EQ(d.key.fsState, 0);
            EXPECT_FALSE(d.key.fbStatus & KBD_EXTENDED);
        }
    }
    // Before the wait is over they may still be Alt+Up to come.
    std::string buf = "\x1b\x1b";
    std::vector<DecodedInput> out;
    DecodeInput(buf, false, 1, out);
    EXPECT_TRUE(out.empty());
    buf += "[A";
    DecodeInput(buf, false, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.chScan, 0x98);
    EXPECT_EQ(out[0].key.fsState, KBD_ALT);
    // Esc, Esc and a letter: Esc, then Alt on the letter.
    const auto mixed = Decode("\x1b\x1bx");
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_EQ(mixed[0].key.chScan, SC_ESC);
    EXPECT_EQ(mixed[0].key.fsState, 0);
    EXPECT_EQ(mixed[1].key.chScan, ScanOfChar('x'));
    EXPECT_EQ(mixed[1].key.fsState, KBD_ALT);
}

// What a bracketed paste holds is text, whatever it looks like: letters that
// are commands, line ends, escape sequences, mouse reports. However the
// bytes are split into reads, the keys and what is pasted come out the same.
TEST(KeyDecode, PastedTextIsMarkedWhereverTheReadsSplitIt) {
    const std::string bytes = "x\x1b[200~dy\r\x1b[A\x1b[<0;3;3M\xc3\xa9\x1b[201~q\x1b[B";
    struct Want {
        uint8_t ch;
        char32_t u;
        uint8_t scan;
        uint8_t source;
    };
    const std::vector<Want> want = {
        {'x', 0, ScanOfChar('x'), KEY_TYPED},
        {'d', 0, ScanOfChar('d'), KEY_PASTED},
        {'y', 0, ScanOfChar('y'), KEY_PASTED},
        {0x0D, 0, SC_ENTER, KEY_PASTED},
        {0x1B, 0, SC_ESC, KEY_PASTED},
        {'[', 0, ScanOfChar('['), KEY_PASTED},
        {'A', 0, ScanOfChar('A'), KEY_PASTED},
        {0x1B, 0, SC_ESC, KEY_PASTED},
    };
    const std::string mouseText = "[<0;3;3M";
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        DecodeState state;
        std::string buf = bytes.substr(0, cut);
        std::vector<DecodedInput> out;
        DecodeInput(buf, false, 1, out, state);
        buf += bytes.substr(cut);
        DecodeInput(buf, false, 1, out, state);
        EXPECT_TRUE(buf.empty());
        EXPECT_FALSE(state.pasting);
        ASSERT_EQ(out.size(), want.size() + mouseText.size() + 3);
        for (size_t k = 0; k < want.size(); ++k) {
            ASSERT_EQ(out[k].kind, DecodedInput::Key) << k;
            EXPECT_EQ(out[k].key.chChar, want[k].ch) << k;
            EXPECT_EQ(out[k].key.chScan, want[k].scan) << k;
            EXPECT_EQ(out[k].key.source, want[k].source) << k;
        }
        for (size_t k = 0; k < mouseText.size(); ++k) {
            const DecodedInput& d = out[want.size() + k];
            ASSERT_EQ(d.kind, DecodedInput::Key);
            EXPECT_EQ(d.key.chChar, static_cast<uint8_t>(mouseText[k]));
            EXPECT_EQ(d.key.source, KEY_PASTED);
        }
        const DecodedInput* tail = &out[want.size() + mouseText.size()];
        EXPECT_EQ(tail[0].key.uchar, U'é');
        EXPECT_EQ(tail[0].key.source, KEY_PASTED);
        EXPECT_EQ(tail[1].key.chChar, 'q');
        EXPECT_EQ(tail[1].key.source, KEY_TYPED);
        EXPECT_EQ(tail[2].key.chScan, SC_DOWN);  // a key again after the paste
        EXPECT_EQ(tail[2].key.source, KEY_TYPED);
    }
}

// The terminal may go quiet in the middle of a long paste: what came is
// text, and the paste goes on in the next read until its end.
TEST(KeyDecode, APasteOutlivesAQuietTerminal) {
    DecodeState state;
    std::string buf = "\x1b[200~ab\x1b[20";
    std::vector<DecodedInput> out;
    DecodeInput(buf, false, 1, out, state);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(buf, "\x1b[20");  // maybe the end of the paste
    DecodeInput(buf, true, 1, out, state);
    EXPECT_TRUE(buf.empty());
    EXPECT_TRUE(state.pasting);
    buf = "c\x1b[201~d";
    DecodeInput(buf, false, 1, out, state);
    EXPECT_FALSE(state.pasting);
    ASSERT_EQ(out.size(), 2u + 4u + 2u);  // a, b, the four bytes, c, d
    for (size_t k = 0; k + 1 < out.size(); ++k) EXPECT_EQ(out[k].key.source, KEY_PASTED) << k;
    EXPECT_EQ(out[6].key.chChar, 'c');
    EXPECT_EQ(out.back().key.chChar, 'd');
    EXPECT_EQ(out.back().key.source, KEY_TYPED);
}

TEST(KeyDecode, WheelGivesThreeLines) {
    for (auto [bytes, scan] : {std::pair{std::string("\x1b[<64;5;5M"), uint8_t{0x48}},
                               std::pair{std::string("\x1b[<65;5;5M"), uint8_t{0x50}}}) {
        const auto out = Decode(bytes);
        ASSERT_EQ(out.size(), 3u);
        for (const auto& d : out) {
            EXPECT_EQ(d.kind, DecodedInput::Key);
            EXPECT_EQ(d.key.chScan, scan);
            EXPECT_EQ(d.key.source, KEY_WHEEL);  // a prompt ignores it, silently
        }
    }
}

TEST(KeyDecode, X10Mouse) {
    const auto out = Decode(std::string("\x1b[M") + char(32 + 0) + char(32 + 10) + char(32 + 5));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].mouse.fs, MOUSE_BN1_DOWN);
    EXPECT_EQ(out[0].mouse.row, 4);
    EXPECT_EQ(out[0].mouse.col, 9);
}

TEST(KeyDecode, UnknownSequencesAreDropped) {
    const auto out = Decode("\x1b[I\x1b[O\x1b[99~x");  // focus in, focus out, no such key
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key.chChar, 'x');
}

}  // namespace
