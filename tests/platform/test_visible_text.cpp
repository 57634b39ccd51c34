// Control bytes in text printed outside the full screen come out visible.
#include <gtest/gtest.h>

#include "platform/visible_text.h"

namespace {

TEST(VisibleText, ControlsAreShownNeverSent) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"plain text 123", "plain text 123"},
        {"dir \x1b]0;pwned\x07 gone", "dir ^[]0;pwned^G gone"},
        {std::string("a\0b", 3), "a^@b"},
        {"tab\there\nnew\rline", "tab^Ihere^Jnew^Mline"},
        {"del\x7f", "del^?"},
        {"c1 \xc2\x9b" "31m", "c1 \\x9B31m"},               // U+009B, the one-byte CSI
        {"raw \x9b" "31m", "raw \\x9B31m"},                  // not UTF-8 at all
        {"cut \xe2\x82", "cut \\xE2\\x82"},                   // a sequence cut short
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\xa0", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80 \xc2\xa0"},
        // What the screen shows as stand-ins is named: invisible format
        // characters, and characters of no agreed width.
        {"rtl\u202etxt.exe", "rtl\\u202Etxt.exe"},
        {"zw\u200bsp \u200d \u2066x\u2069 \ufeff", "zw\\u200Bsp \\u200D \\u2066x\\u2069 \\uFEFF"},
        {"lines\u2028\u2029", "lines\\u2028\\u2029"},
        {"nonchar \uffff \U0010FFFF private \ue000", "nonchar \\uFFFF \\U0010FFFF private \\uE000"},
        {"jamo \u1100\u1161\u11a8", "jamo \u1100\\u1161\\u11A8"},
        {"-\x1b]52;c;SGVsbG8=\a\x9b" "31m", "-^[]52;c;SGVsbG8=^G\\x9B31m"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.in), c.out) << c.in;
}

}  // namespace
