// Every kind of file system object through every layout: the type mark
// after the name (or in the arrow's cell), the name's colour from LS_COLORS,
// no colour with /N-, the Linux view's fields, and Enter on a pipe.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirscreen/entry_fields.h"
#include "dirscreen/typecolors.h"
#include "platform/keydecode.h"
#include "platform/owners.h"
#include "screen_fixture.h"
#include "support/fixture_tree.h"
#include "support/world.h"

namespace {

// Colours each key its own, so that a wrong pick shows: foregrounds in the
// attribute byte's order over the text colour's blue background.
constexpr const char* kLsColors =
    "di=32:ln=36:or=31;40:ex=35:pi=33;40:so=93:bd=95:cd=91:su=30;47:sg=30;43:tw=30;42:ow=94:st=37;44:"
    "*.tgz=92:*.TXT=96";

struct Kind {
    const char* name;  // an 8.3 name, so that every layout shows it whole
    char mark;         // ' ' for none
    uint8_t color;     // the name's attribute under kLsColors
};

// The text colour is 0x1F: blue background (1), white foreground (F).
const Kind kKinds[] = {
    {"plain.txt", ' ', 0x1B},  // *.TXT, matched without regard to case: 96 bright cyan
    {"run.sh", '*', 0x15},     // ex=35 magenta
    {"dir", ' ', 0x12},        // di=32 green
    {"lnfile", '@', 0x13},     // ln=36 cyan
    {"lndir", '@', 0x13},
    {"broken", '!', 0x04},     // or=31;40 red on black
    {"pipe", '|', 0x06},       // pi=33;40 brown on black
    {"sock", '=', 0x1E},       // so=93 yellow
    {"suid", '*', 0x70},       // su=30;47: set-uid wins over ex
    {"sticky", ' ', 0x17},     // st=37;44 light grey on blue
    {"ow", ' ', 0x19},         // ow=94 bright blue
    {"arch.tgz", ' ', 0x1A},   // *.tgz=92 bright green
};

class Types : public DirScreenTest {
protected:
    void SetUp() override {
        DirScreenTest::SetUp();
        t.Dir("ty");
        t.File("ty/plain.txt", "hello");
        t.File("ty/run.sh", "#!/bin/sh\n");
        t.Mode("ty/run.sh", 0755);
        t.Dir("ty/dir");
        t.Link("ty/lnfile", "plain.txt");
        t.Link("ty/lndir", "dir");
        t.Link("ty/broken", "nowhere");
        ASSERT_EQ(mkfifo(t.Host("ty/pipe").c_str(), 0644), 0);
        MakeSocket(t.Host("ty/sock"));
        t.File("ty/suid", "x");
        t.Mode("ty/suid", 04755);
        t.Dir("ty/sticky");
        t.Mode("ty/sticky", 01755);
        t.Dir("ty/ow");
        t.Mode("ty/ow", 0777);
        t.File("ty/arch.tgz");
        // A device node needs the right to make one; without it the rest holds.
        haveDevice = mknod(t.Host("ty/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
        LoadTypeColors(kLsColors);
        SetBit(TypeColours);
    }
    static void MakeSocket(const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        ASSERT_LT(path.size(), sizeof a.sun_path);
        std::strcpy(a.sun_path, path.c_str());
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
        close(fd);
    }
    std::vector<Kind> Expected() const {
        std::vector<Kind> kinds(std::begin(kKinds), std::end(kKinds));
        if (haveDevice) kinds.push_back({"null", '#', 0x1C});  // cd=91 bright red
        return kinds;
    }
    FixtureTree t;
    bool haveDevice = false;
};

// Where name stands on the shot's list rows: its row and the column of its
// first cell, found as a whole word (a blank, an arrow or the row's start
// before it).
bool FindName(const Shot& s, const std::string& name, bool shortView, int* row, size_t* col) {
    std::string base = name, ext;
    if (shortView && name.find('.') != std::string::npos) {
        base = name.substr(0, name.find('.'));
        ext = name.substr(name.find('.') + 1);
    }
    for (int r = 2; r < ScreenGeometry.Rows - 2; ++r) {
        const std::string text = s.Row(r);
        for (size_t at = text.find(base); at != std::string::npos; at = text.find(base, at + 1)) {
            const bool starts = at == 0 || text[at - 1] == ' ' || text[at - 1] == '\x19' || text[at - 1] == '\x18' ||
                                text[at - 1] == '\xBA';
            const size_t after = at + base.size();
            const bool ends = shortView ? text.compare(at, 8, (base + std::string(8, ' ')).substr(0, 8)) == 0 &&
                                              text.compare(at + 9, 3, (ext + "   ").substr(0, 3)) == 0
                                        : after >= text.size() || std::strchr(" @!|=*#", text[after]) != nullptr;
            // Not a link's target, which follows "-> ".
            const bool target = at >= 2 && text[at - 2] == '>';
            if (starts && ends && !target) {
                *row = r;
                *col = at;
                return true;
            }
        }
    }
    return false;
}

TEST_F(Types, MarksAndColoursInEveryLayout) {
    ResetWorld(132, 30);
    LoadTypeColors(kLsColors);
    SetBit(TypeColours);
    struct Layout {
        const char* shot;
        const char* keys;
        bool shortView;
    };
    // From the long-name view to the Linux view and back, then the 8.3 view
    // in every column count.
    const Layout layouts[] = {{"long", "", false},  {"linux", "v", false}, {"8.3 x1", "v1", true},
                              {"8.3 x2", "2", true}, {"8.3 x3", "3", true}, {"8.3 x4", "4", true},
                              {"8.3 x5", "5", true}};
    for (const Layout& l : layouts) {
        for (const char* k = l.keys; *k; ++k) {
            if (*k == '1') Keys({AltKey(SC_F)});  // the 8.3 view
            Type(std::string(1, *k));
        }
        QueueShot(l.shot);
    }
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    for (const Layout& l : layouts) {
        const Shot& s = Taken(l.shot);
        for (const Kind& k : Expected()) {
            SCOPED_TRACE(std::string(l.shot) + ": " + k.name);
            int row = 0;
            size_t col = 0;
            ASSERT_TRUE(FindName(s, k.name, l.shortView, &row, &col));
            const size_t markAt = l.shortView ? col + 12 : col + std::strlen(k.name);
            EXPECT_EQ(s.text[row][markAt], k.mark);
            // The bar stands on "..", so every fixture name shows its colour;
            // the mark keeps the text colour.
            EXPECT_EQ(s.attr[row][col], k.color);
            EXPECT_EQ(s.attr[row][markAt], Settings.TextColor);
        }
    }
}

// A name that fills the row leaves no cell after it: its mark takes the
// arrow's cell in front of it; a shorter one keeps the cell after it.
TEST_F(Types, TheMarkOfANameThatFillsTheRowTakesTheArrowsCell) {
    t.Dir("narrow");
    t.Link("narrow/a-link-of-seventeen", "nowhere");  // cut at the row's end
    t.Link("narrow/ln", "nowhere");
    ResetWorld(20, 8);
    Settings.DirColumns = 5;  // the long-name view with no fields before the name
    QueueShot("narrow");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("narrow")), 0) << MessageText;
    const Shot& s = Taken("narrow");
    EXPECT_EQ(s.Row(3), "  !a-link-of-sevent ");
    EXPECT_EQ(s.Row(4), "   ln!              ");
}

// /N- (and NO_COLOR, which starts KALVO with it off): every name in the text
// colour, the marks still there.
TEST_F(Types, NoColourLeavesTheTextColour) {
    ClearBit(TypeColours);
    QueueShot("long");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    const Shot& s = Taken("long");
    for (const Kind& k : Expected()) {
        SCOPED_TRACE(k.name);
        int row = 0;
        size_t col = 0;
        ASSERT_TRUE(FindName(s, k.name, false, &row, &col));
        EXPECT_EQ(s.text[row][col + std::strlen(k.name)], k.mark);
        if (row != 2) {
            EXPECT_EQ(s.attr[row][col], Settings.TextColor);
        }
    }
}

// The light bar covers the colour while it stands on a name and gives it
// back when it moves on.
TEST_F(Types, TheLightBarGivesTheColourBack) {
    QueueShot("on ..");
    Keys({Plain(SC_DOWN)});
    QueueShot("on dir");
    Keys({Plain(SC_DOWN)});
    QueueShot("past dir");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    int row = 0;
    size_t col = 0;
    ASSERT_TRUE(FindName(Taken("on .."), "dir", false, &row, &col));
    EXPECT_EQ(Taken("on ..").attr[row][col], 0x12);
    EXPECT_EQ(Taken("on dir").attr[row][col], Settings.MarkColor);
    EXPECT_EQ(Taken("past dir").attr[row][col], 0x12);
    EXPECT_EQ(Taken("past dir").attr[row][0], Settings.TextColor);
}

// Enter on a pipe says what it is and stays on the list (opening it would
// wait for a writer).
TEST_F(Types, EnterOnAPipeSaysWhatItIs) {
    Keys({Plain(SC_F2)});
    Type("pi");
    Keys({Plain(SC_ENTER)});
    QueueShot("after Enter");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    const Shot& s = Taken("after Enter");
    EXPECT_NE(s.MessageLine().find("pipe, it is a named pipe"), std::string::npos) << s.MessageLine();
    EXPECT_EQ(s.cursorName, "pipe");
}

// A link to a directory is listed and entered as the directory.
TEST_F(Types, ALinkToADirectoryOpensAsOne) {
    Keys({Plain(SC_F2)});
    Type("lnd");
    Keys({Plain(SC_ENTER)});
    QueueShot("after Enter");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    const std::string dir = Taken("after Enter").dir;
    EXPECT_EQ(dir.substr(dir.size() - 6), "\\lndir") << dir;
}

// The Linux view's row: mode, owner, group, size, long-iso stamp, marks,
// name with its mark and a link's target; an owner without a name is its
// number.
TEST_F(Types, TheLinuxViewShowsWhatLsShows) {
    t.Sized("ty/big.bin", 1288490188);  // just under 1.2 GiB: 1.2G rounded up
    t.Stamp("ty/big.bin", LocalTime(2026, 12, 18, 12, 5));
    t.Mode("ty/big.bin", 0640);
    const bool chowned = lchown(t.Host("ty/big.bin").c_str(), 54321, 54322) == 0;
    SetBit(LinuxView);
    QueueShot("linux");
    Keys({Plain(SC_F10)});
    ASSERT_EQ(RunOn(t.Kalvo("ty")), 0) << MessageText;
    const Shot& s = Taken("linux");
    auto rowOf = [&](const char* name) {
        int row = 0;
        size_t col = 0;
        EXPECT_TRUE(FindName(s, name, false, &row, &col)) << name;
        return s.Row(row);
    };
    const std::string big = rowOf("big.bin");
    EXPECT_EQ(big.substr(0, 12), " -rw-r----- ");
    if (chowned) {
        EXPECT_EQ(big.substr(12, 18), "54321    54322    ");
    }
    EXPECT_EQ(big.substr(30, 24), " 1.2G 2026-12-18 12:05  ");
    EXPECT_EQ(big.substr(54, 9), " big.bin ");
    EXPECT_EQ(rowOf("lnfile").substr(0, 12), " lrwxrwxrwx ");
    EXPECT_EQ(rowOf("lnfile").substr(54, 23), " lnfile@ -> plain.txt  ");
    EXPECT_EQ(rowOf("broken").substr(54, 20), " broken! -> nowhere ");
    EXPECT_EQ(rowOf("lndir").substr(54, 15), "\x19lndir@ -> dir ");
    EXPECT_EQ(rowOf("dir").substr(0, 12), " drwxr-xr-x ");
    EXPECT_EQ(rowOf("dir").substr(29, 6), " <dir>");
    EXPECT_EQ(rowOf("suid").substr(0, 12), " -rwsr-xr-x ");
    EXPECT_EQ(rowOf("sticky").substr(0, 12), " drwxr-xr-t ");
    EXPECT_EQ(rowOf("pipe").substr(0, 12), " prw-r--r-- ");
    EXPECT_EQ(rowOf("sock").substr(0, 2), " s");
    // Names and numbers for ids: looked up once, a number where no name is.
    EXPECT_STREQ(OwnerName(54321), "54321");
    EXPECT_STREQ(OwnerName(0), "root");
    EXPECT_STREQ(GroupName(0), "root");
    EXPECT_STREQ(GroupName(54322), "54322");
}

TEST(TypeFields, SizesAsLsH) {
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {{0, "0"},         {1023, "1023"},     {1024, "1.0K"},          {1025, "1.1K"},
                 {4096, "4.0K"},   {10239, "10K"},     {10240, "10K"},          {10241, "11K"},
                 {1048575, "1.0M"}, {1048576, "1.0M"}, {1288490188, "1.2G"},     {1288490189, "1.3G"},    {1073741824ull * 1023, "1023G"},
                 {UINT64_MAX, "16E"}};
    for (const auto& c : cases) {
        char out[16];
        HumanSizeText(c.bytes, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.bytes;
    }
}

// Only colour codes are taken; 256-colour and direct colours go to the
// nearest of the 16, bold brightens, anything else is ignored.
TEST(TypeFields, ColourCodesFromLsColors) {
    const struct {
        const char* codes;
        int fg, bg;
        bool bold;
    } cases[] = {
        {"01;34", 1, -1, true},    {"00;36", 3, -1, false},   {"40;33;01", 6, 0, true},
        {"38;5;196", 4, -1, false}, {"38;5;2", 2, -1, false},  {"48;5;21", -1, 1, false},
        {"38;2;255;255;255", 15, -1, false}, {"38;5;244", 7, -1, false}, {"4;5;7", -1, -1, false},
        {"31;0", -1, -1, false},   {"\x1b]0;x\x07", -1, -1, false}, {"38;5", -1, -1, false},
        {"104", -1, 1, false},    {"38;5;999", -1, -1, false},
    };
    for (const auto& c : cases) {
        const TypeColor color = ParseSgr(c.codes, std::strlen(c.codes));
        EXPECT_EQ(color.fg, c.fg) << c.codes;
        EXPECT_EQ(color.bg, c.bg) << c.codes;
        EXPECT_EQ(color.bold, c.bold) << c.codes;
    }
}

}  // namespace
