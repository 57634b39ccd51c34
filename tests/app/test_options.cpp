// The option parser: every option's values and messages, and the order in
// which KALVOFLAGS and the command line are applied.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "fileops/archive_tools.h"
#include "platform/sync.h"
#include "support/world.h"

namespace {

// Fixture for the option tests. ParseOptions reads one option text from left to right, returns 0
// or 1 and leaves its reason in MessageText. FinishOptionSettings then derives the values that
// depend on finished settings, and ApplyOptionTexts runs the parser over KALVOFLAGS first and the
// command line second. They share global state (Settings, the run bits, ScreenGeometry, the
// archive-tool list), so a test that needs the defaults again halfway calls ResetWorld itself.
class Options : public ::testing::Test {
protected:
    void SetUp() override { ResetWorld(); }
    // A failure armed by a test but not used up would otherwise hit an allocation in a later test.
    void TearDown() override { FailNextAllocations(0); }
};

// An option text that must be refused, and the whole of MessageText afterwards, compared for
// equality.
struct Refusal {
    std::string text;
    std::string message;
};

const std::string kBadChar = "Invalid character '";
// The blank at the end of these texts belongs to the message: ApplyOptionTexts continues the
// sentence with the source, as in "Invalid tab length in command line input".
const std::string kColumns = "Invalid directory listing column count ";
const std::string kPause = "Invalid message clear pause seconds ";
const std::string kLocate = "Invalid file locate mode duration ";
const std::string kMouse = "Invalid mouse per second rate ";
const std::string kTab = "Invalid tab length ";
const std::string kBorder = "Invalid border color attribute ";
const std::string kAction = "Invalid archive list file action ";
const std::string kExec = "Invalid execute program type ";
const std::string kArchive = "Invalid archive utility spec ";
const std::string kVideo = "Invalid video mode ";

TEST_F(Options, EveryRefusalHasItsExactMessage) {
    // Which message appears depends on where the option's value ends. "/14E5" takes two hex
    // digits, so the 5 is a stray character; "/14" lacks a digit and is a bad colour. "/Kkfez"
    // fails inside the sort keys, while in "/Kkfedstak" seven keys are taken and the eighth
    // character is stray. In "/V65561" the number is 65536 + 25, so it must be range-checked
    // before it is narrowed.
    const Refusal cases[] = {
        // The grammar itself.
        {"B", "Invalid character 'B' in options "},
        {"/BI", "Invalid character 'I' in options "},
        {"/B+x", "Invalid character 'x' in options "},
        {"/B-/L-/W?", "Invalid character '?' in options "},
        {"/Q", "Invalid option 'Q' "},
        {"/q", "Invalid option 'q' "},
        {"/4", "Invalid option '4' "},
        {"/B/", "No option letter after the last '/' "},
        {"/", "No option letter after the last '/' "},
        // Numbers.
        {"/D0", kColumns},
        {"/D6", kColumns},
        {"/D", kColumns},
        {"/Dx", kColumns},
        {"/D-1", kColumns},
        {"/D99999999999999999999999", kColumns},
        {"/P00", kPause},
        {"/P", kPause},
        {"/Px", kPause},
        {"/P-0", kPause},
        {"/P10", kPause},
        {"/P-1", kPause},
        {"/Y00", kLocate},
        {"/Y", kLocate},
        {"/Y10", kLocate},
        {"/M0", kMouse},
        {"/M", kMouse},
        {"/M1001", kMouse},
        {"/T0", kTab},
        {"/T9", kTab},
        // Colours.
        {"/1 0", kBorder},
        {"/1", kBorder},
        {"/14", kBorder},
        {"/1G0", kBorder},
        {"/2zz", "Invalid text color attribute "},
        {"/3", "Invalid mark color attribute "},
        {"/14E5", "Invalid character '5' in options "},
        // Single characters.
        {"/AX", kAction},
        {"/A", kAction},
        {"/ADK", kAction},
        {"/AD,", "Invalid character ',' in options "},
        {"/X3", kExec},
        {"/X", kExec},
        {"/Xa", kExec},
        {"/X12", kExec},
        {"/X0x", kExec},
        // Sort keys.
        {"/Kkfez", "Invalid character 'z' in sort key string \"kfez\" "},
        {"/K1", "Invalid character '1' in sort key string \"1\" "},
        {"/Kkfedstak", "Invalid character 'k' in options "},
        // Archive tools.
        {"/C", kArchive},
        {"/C.ZIP", kArchive},
        {"/C.ZIP~UNZIP", kArchive},
        {"/C.ZIP~UNZIP~-v", kArchive},
        {"/C.ZIP/~UNZIP~-v~", kArchive},
        {"/C.ZIP~UN/ZIP~-v~", kArchive},
        {"/C.ZIP~UNZIP~-v/~", kArchive},
        {"/C.ABCDEFGHIJKLMNOPQRS~P~", kArchive},         // 20 characters with the dot
        {"/CABCDEFGHIJKLMNOPQRS~P~", kArchive},          // 19 given, 20 with the dot put in front
        {"/C.Z~P~" + std::string(32, 'o') + "~", kArchive},
        {"/C.Z~P~" + std::string(16, 'o') + "~" + std::string(15, 'o') + "~", kArchive},  // 32 with the blank
        {"/C.Z~" + std::string(256, 'p') + "~", kArchive},
        // Video modes.
        {"/V0,25", kVideo},
        {"/V,", kVideo},
        {"/V", kVideo},
        {"/V0", kVideo},
        {"/V132,", kVideo},
        {"/V,25", kVideo},
        {"/Vx", kVideo},
        {"/V-80,25", kVideo},
        {"/V65561", kVideo},    // would wrap to 25 rows in 16 bits
        {"/V600,25", kVideo},   // wider than the console can hold
    };
    // The reset keeps one case from leaning on another: in "/B-/L-/W?" the switches before the bad
    // character have already been applied, and an old message could match by chance.
    for (const Refusal& c : cases) {
        ResetWorld();
        EXPECT_EQ(ParseOptions(c.text.c_str()), 1) << c.text;
        EXPECT_EQ(std::string(MessageText), c.message) << c.text;
    }
}

// The parser stops taking the value at kEditorValueMax characters and reads on as if the option
// had ended. The extra 'x' is therefore reported as a stray character, not as an editor value that
// is too long.
TEST_F(Options, AnEditorValueLongerThan128IsRefusedAtItsNextCharacter) {
    const std::string value(kEditorValueMax, 'e');
    EXPECT_EQ(ParseOptions(("/E" + value).c_str()), 0);
    EXPECT_EQ(std::string(Settings.EditorProgram), value);

    EXPECT_EQ(ParseOptions(("/E" + value + "x").c_str()), 1);
    EXPECT_STREQ(MessageText, "Invalid character 'x' in options ");
}

// A letter alone means the same as the letter with '+', case does not matter, and the last of
// several settings wins, so "/B-/b" ends with the bit on.
TEST_F(Options, SwitchesSetAndClearTheirBits) {
    struct Case {
        const char* text;
        RunBit bit;
        bool on;
    };
    const Case cases[] = {
        {"/b", BeepOn, true},         {"/B-", BeepOn, false},        {"/B+/B-", BeepOn, false},
        {"/B-/b", BeepOn, true},      {"/B-/B+", BeepOn, true},      {"/0", MessagePause, true},
        {"/0+", MessagePause, true},  {"/0+/0-", MessagePause, false}, {"/F", IfsView, true},
        {"/i-", DirHistory, false},   {"/L", LoopMenu, true},        {"/s+", CaseSearch, true},
        {"/W", LineWrap, true},       {"/Z", LocateCase, true},      {"/Z+/z-", LocateCase, false},
        {"/N-", TypeColours, false},  {"/n+", TypeColours, true},    {"/U", LinuxView, true},
        {"/u+/U-", LinuxView, false},
    };
    for (const Case& c : cases) {
        ResetWorld();
        // Start from the opposite state; otherwise a case whose result equals the default would
        // pass even if the option did nothing.
        PutBit(c.bit, !c.on);
        ASSERT_EQ(ParseOptions(c.text), 0) << c.text << ": " << MessageText;
        EXPECT_EQ(IsSet(c.bit), c.on) << c.text;
    }
}

TEST_F(Options, ValuesReachTheirSettings) {
    // Options need no separator. The first colour digit becomes the high half of the byte, so "4E"
    // gives 0x4E. Seconds are stored as milliseconds, so /P9 gives 9000, and the archive action is
    // stored in upper case.
    ASSERT_EQ(ParseOptions("/14E/2af/3F0/Ak/D3/M7/P9/Y0/X0/Kdt"), 0) << MessageText;
    EXPECT_EQ(Settings.BorderColor, 0x4E);
    EXPECT_EQ(Settings.TextColor, 0xAF);
    EXPECT_EQ(Settings.MarkColor, 0xF0);
    EXPECT_EQ(Settings.ArchiveAction, 'K');
    EXPECT_EQ(Settings.DirColumns, 3);
    EXPECT_EQ(Settings.MouseRate, 7u);
    EXPECT_EQ(Settings.MessagePauseMs, 9000u);
    EXPECT_EQ(Settings.LocateMs, 0u);
    EXPECT_EQ(Settings.ExecType, 0);
    EXPECT_STREQ(Settings.SortKeys, "dt");

    // There is no reset here, so these values must overwrite those of the first call. /P0 and
    // /M1000 are accepted ends of their ranges; 10 and 1001 are refused in the table of refusals.
    ASSERT_EQ(ParseOptions("/P0/Y7/X8/AP/D5x/D 4/M1000"), 0) << MessageText;
    EXPECT_EQ(Settings.MessagePauseMs, 0u);
    EXPECT_EQ(Settings.LocateMs, 7000u);
    EXPECT_EQ(Settings.ExecType, 8);
    EXPECT_EQ(Settings.ArchiveAction, 'P');
    EXPECT_EQ(Settings.DirColumns, 4);  // "5x" read as 5, then " 4" as 4
    EXPECT_EQ(Settings.MouseRate, 1000u);

    // /T has a second effect, turning on tab expansion, which shows only if the bit is off
    // beforehand.
    ClearBit(ExpandTabs);
    ASSERT_EQ(ParseOptions("/T4"), 0);
    EXPECT_EQ(Settings.TabSize, 4);
    EXPECT_TRUE(IsSet(ExpandTabs));
}

TEST_F(Options, EmptyEditorAndSortKeyValuesChangeNothing) {
    // Unlike /A, /X or /C, these two accept a missing value: the defaults stay and parsing goes
    // on, which /B- at the end proves.
    ASSERT_EQ(ParseOptions("/E/K/B-"), 0) << MessageText;
    EXPECT_STREQ(Settings.EditorProgram, "EPM.EXE");
    EXPECT_STREQ(Settings.SortKeys, "kfe");
    EXPECT_FALSE(IsSet(BeepOn));

    // Seven keys, each letter once, is the longest string taken.
    ASSERT_EQ(ParseOptions("/Kkfedsta"), 0);
    EXPECT_STREQ(Settings.SortKeys, "kfedsta");
}

TEST_F(Options, EditorProgramKeepsItsCaseAndIsSplitAfterAllOptions) {
    // Parsing stores the value with its tildes. FinishOptionSettings cuts at the first '~' and
    // turns the later ones into blanks, so "b.exe~-r~-x~" becomes "b.exe" and "-r -x ", with the
    // last tilde left as a trailing blank.
    ASSERT_EQ(ParseOptions("/Eb.exe~-r~-x~"), 0);
    EXPECT_STREQ(Settings.EditorProgram, "b.exe~-r~-x~");
    FinishOptionSettings();
    EXPECT_STREQ(Settings.EditorProgram, "b.exe");
    EXPECT_STREQ(Settings.EditorOptions, "-r -x ");

    ResetWorld();
    ASSERT_EQ(ParseOptions("/EC:\\bin\\ed~-a~-A~"), 0);
    FinishOptionSettings();
    EXPECT_STREQ(Settings.EditorProgram, "C:\\bin\\ed");
    EXPECT_STREQ(Settings.EditorOptions, "-a -A ");
}

TEST_F(Options, FinishingDerivesMouseRepeatAndEditorOptions) {
    struct Case {
        uint32_t rate;
        uint32_t ms;
    };
    // The expected figures fit 1000 divided by the rate plus a fifth of it, in whole numbers: 20
    // gives 1000 / 24 = 41, 5 gives 1000 / 6 = 166, 1 gives 1000 / 1, and 1000 gives 1000 / 1200 =
    // 0.
    for (const Case c : {Case{1, 1000}, Case{20, 41}, Case{5, 166}, Case{1000, 0}}) {
        ResetWorld();
        ASSERT_EQ(ParseOptions(("/M" + std::to_string(c.rate)).c_str()), 0);
        FinishOptionSettings();
        EXPECT_EQ(Settings.MouseRepeatMs, c.ms) << c.rate;
    }

    struct Split {
        const char* editor;
        const char* program;
        const char* options;
    };
    // The edges of the split: no tilde leaves the options empty, a second tilde directly after the
    // first becomes a leading blank, and a tilde at the start leaves an empty program name.
    for (const Split s : {Split{"EPM.EXE", "EPM.EXE", ""}, Split{"X~~A", "X", " A"}, Split{"~R", "", "R"}}) {
        ResetWorld();
        // Written directly, so that the split is tested without the parser.
        std::strcpy(Settings.EditorProgram, s.editor);
        FinishOptionSettings();
        EXPECT_STREQ(Settings.EditorProgram, s.program) << s.editor;
        EXPECT_STREQ(Settings.EditorOptions, s.options) << s.editor;
    }
}

// The rows of the archive-tool table as "ext program options" texts.
std::vector<std::string> ToolRows() {
    std::vector<std::string> rows;
    // Rows come out in list order, which the tests' indexes depend on. A tool without options
    // leaves a blank at the end of its text.
    for (const ArchiveTool* t = ArchiveTools; t; t = t->next) {
        rows.push_back(std::string(t->extension) + " " + t->program + " " + t->options);
    }
    return rows;
}

TEST_F(Options, ArchiveUtilityReplacesOrAddsARow) {
    // The default table has seven rows, with .ZIP at index 5. Replacing a tool must keep both its
    // place and the row count.
    ASSERT_EQ(ParseOptions("/C.ZIP~UNZIP.EXE~-v~"), 0) << MessageText;
    std::vector<std::string> rows = ToolRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5], ".ZIP UNZIP.EXE -v");

    // An extension given without its dot gets one, so this finds the same .ZIP row. Program and
    // options are replaced, not added to, and the option segments are joined by a blank.
    ASSERT_EQ(ParseOptions("/CZIP~unzip.exe~-v~-o~"), 0) << MessageText;
    rows = ToolRows();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[5], ".ZIP unzip.exe -v -o");

    // A new extension goes at the end; no option segment is needed, and a
    // later /C's options do not start with a blank.
    ASSERT_EQ(ParseOptions("/Cjar~c:\\bin\\unzip~/C.gz~gzip~-l~~-v~/C~p~"), 0) << MessageText;
    rows = ToolRows();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[7], ".JAR c:\\bin\\unzip ");
    // The empty segment in "-l~~-v" still adds its blank, hence two between the options.
    EXPECT_EQ(rows[8], ".GZ gzip -l  -v");
    // An empty extension is accepted and becomes just the dot.
    EXPECT_EQ(rows[9], ". p ");

    // The longest values that fit their fields.
    const std::string ext = "." + std::string(18, 'E');
    // The limits are 19 characters for the extension with its dot, 255 for the program and 31 for
    // the joined options (15 + 1 + 15). The table of refusals holds each of them one character
    // longer.
    const std::string pgm(255, 'P');
    const std::string opts = std::string(15, 'o') + "~" + std::string(15, 'o');
    ASSERT_EQ(ParseOptions(("/C" + ext + "~" + pgm + "~" + opts + "~").c_str()), 0) << MessageText;
    rows = ToolRows();
    EXPECT_EQ(rows.back(), ext + " " + pgm + " " + std::string(15, 'o') + " " + std::string(15, 'o'));
}

TEST_F(Options, ArchiveUtilityReportsAFailedAllocation) {
    // Adding the .NEW row needs an allocation, and this makes it fail.
    FailNextAllocations(1);
    EXPECT_EQ(ParseOptions("/C.NEW~P~o~"), 1);
    const std::string message = MessageText;
    // Only the start and the final blank are checked; what stands between them is left open.
    EXPECT_EQ(message.rfind("DosAllocMem error, ", 0), 0u) << message;
    EXPECT_EQ(message.back(), ' ');
    // The failed row must not have been linked into the list.
    EXPECT_EQ(ToolRows().size(), 7u);
}

TEST_F(Options, VideoModeChangesAtOnce) {
    // The parser itself switches the mode; FinishOptionSettings is not involved.
    ASSERT_EQ(ParseOptions("/V132,43"), 0) << MessageText;
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 43);

    // A single number means rows, and the columns stay as they are.
    ASSERT_EQ(ParseOptions("/V50"), 0) << MessageText;
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 50);

    // A refused mode leaves the current one in force.
    EXPECT_EQ(ParseOptions("/V600,25"), 1);
    EXPECT_EQ(ScreenGeometry.Cols, 132);
    EXPECT_EQ(ScreenGeometry.Rows, 50);
}

TEST_F(Options, OptionsBeforeAnErrorHaveTakenEffect) {
    // A successful parse must not touch the message, so a warning set earlier is still there to be
    // shown.
    MessageSet("Warning: More arguments input than expected");
    ASSERT_EQ(ParseOptions("/B-/D3"), 0);
    EXPECT_STREQ(MessageText, "Warning: More arguments input than expected");

    ResetWorld();
    // Nothing is rolled back: /B- and /D3 stay in force, while /L after the bad option is never
    // reached.
    EXPECT_EQ(ParseOptions("/B-/D3/Q/L"), 1);
    EXPECT_STREQ(MessageText, "Invalid option 'Q' ");
    EXPECT_FALSE(IsSet(BeepOn));
    EXPECT_EQ(Settings.DirColumns, 3);
    EXPECT_FALSE(IsSet(LoopMenu));
}

TEST_F(Options, KalvoFlagsLoseTheirBlanksAndComeFirst) {
    // A null text counts as no options from that source.
    ASSERT_EQ(ApplyOptionTexts("/B- /L", nullptr), 0) << MessageText;
    EXPECT_FALSE(IsSet(BeepOn));
    EXPECT_TRUE(IsSet(LoopMenu));

    ResetWorld();
    // Without its blanks the first text is "/D4/P5". The command line then overrides only what it
    // names: the columns become 2, the pause stays at 5 seconds.
    ASSERT_EQ(ApplyOptionTexts(" /D 4 /P 5", "/D2"), 0) << MessageText;
    EXPECT_EQ(Settings.DirColumns, 2);
    EXPECT_EQ(Settings.MessagePauseMs, 5000u);
}

// What was wrong and where, for each source of options; the blanks that
// KALVOFLAGS loses are those of a shell's IFS, so a value written over
// several lines or with tabs reads as one option text.
TEST_F(Options, EachSourceSaysWhatWasWrongAndWhere) {
    // The loop stops at 80 characters, and cutting one off leaves the lone '/'. With the "B" put
    // back it is forty valid options, so only its length can be refused.
    std::string options79;
    while (options79.size() < 79) options79 += "/B";
    options79.resize(79);  // ends in "/": the length is not what is refused
    // 101 pairs, one character over the limit and otherwise valid.
    std::string flags202;
    while (flags202.size() < 202) flags202 += "/B";
    // Null flags stand for a variable that is not set. The pointer into flags202 stays valid
    // because that string is not changed after the table is built.
    struct Case {
        const char* name;
        const char* flags;
        std::string commandLine;
        int rc;
        const char* message;
    };
    const Case cases[] = {
        {"a lone / in KALVOFLAGS", "/", "", 1, "No option letter after the last '/' in KALVOFLAGS environment variable"},
        {"a trailing / on the command line", "/B", "/L/", 1, "No option letter after the last '/' in command line input"},
        {"tabs and line ends are blanks", "\t/B-\n/L\r\n/\tD 3\v\f", "", 0, ""},
        {"KALVOFLAGS too long", flags202.c_str(), "", 1,
         "Options longer than 201 characters in KALVOFLAGS environment variable"},
        {"command line too long", nullptr, options79 + "B", 1, "Options longer than 79 characters in command line input"},
        {"command line of 79", nullptr, options79, 1, "No option letter after the last '/' in command line input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetWorld();
        EXPECT_EQ(ApplyOptionTexts(c.flags, c.commandLine.c_str()), c.rc);
        EXPECT_STREQ(MessageText, c.message);
    }
    // The value with tabs and line ends took effect whole.
    ResetWorld();
    // A blank may even stand between the '/' and its letter: "/\tD 3" reads as "/D3".
    ASSERT_EQ(ApplyOptionTexts("\t/B-\n/L\r\n/\tD 3", nullptr), 0) << MessageText;
    EXPECT_FALSE(IsSet(BeepOn));
    EXPECT_TRUE(IsSet(LoopMenu));
    EXPECT_EQ(Settings.DirColumns, 3);
}

TEST_F(Options, TheErrorNamesWhereTheOptionCameFrom) {
    EXPECT_EQ(ApplyOptionTexts("/B I", "/L"), 1);
    EXPECT_STREQ(MessageText, "Invalid character 'I' in options in KALVOFLAGS environment variable");
    EXPECT_FALSE(IsSet(LoopMenu));  // the command line is not looked at

    ResetWorld();
    // The other way round, what KALVOFLAGS set stays in force when the command line fails.
    EXPECT_EQ(ApplyOptionTexts("/L", "/T0"), 1);
    EXPECT_STREQ(MessageText, "Invalid tab length in command line input");
    EXPECT_TRUE(IsSet(LoopMenu));

    ResetWorld();
    EXPECT_EQ(ApplyOptionTexts(nullptr, "/Kkfez"), 1);
    EXPECT_STREQ(MessageText, "Invalid character 'z' in sort key string \"kfez\" in command line input");
}

TEST_F(Options, KalvoFlagsHold201CharactersWithoutBlanks) {
    std::string fits;
    // The raw text has 67 * 4 = 268 characters, so the limit must be applied after the blanks are
    // removed.
    for (int i = 0; i < 67; ++i) fits += "/B- ";  // 201 characters once the blanks are gone
    ASSERT_EQ(ApplyOptionTexts(fits.c_str(), nullptr), 0) << MessageText;
    EXPECT_FALSE(IsSet(BeepOn));

    ResetWorld();
    // The added '/' makes 202 and also lacks a letter. The message about the length shows that
    // this check comes before any parsing.
    const std::string tooLong = fits + "/";
    EXPECT_EQ(ApplyOptionTexts(tooLong.c_str(), nullptr), 1);
    EXPECT_STREQ(MessageText, "Options longer than 201 characters in KALVOFLAGS environment variable");
    EXPECT_TRUE(IsSet(BeepOn));  // nothing of it was applied
}

}  // namespace
