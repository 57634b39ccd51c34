// The command line: options, paths (host paths that begin with "/" among
// them), several files, "--", and the print requests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/args.h"
#include "app/options.h"
#include "core/settings.h"
#include "screen/message.h"
#include "support/world.h"

namespace {

// What exists in the pretend file system of the table, with its KALVO form.
// The working directory is /w.
struct Known {
    ArgPath kind;
    const char* kalvo;
};
const std::map<std::string, Known> kHost = {
    {"/etc", {ArgPath::Directory, "C:\\etc"}},
    {"/tmp", {ArgPath::Directory, "C:\\tmp"}},
    {"/", {ArgPath::Directory, "C:\\"}},
    {"./sub", {ArgPath::Directory, "C:\\w\\sub"}},
    {"../w", {ArgPath::Directory, "C:\\w"}},
    {"a.txt", {ArgPath::File, "C:\\w\\a.txt"}},
    {"b.txt", {ArgPath::File, "C:\\w\\b.txt"}},
    {"/etc/passwd", {ArgPath::File, "C:\\etc\\passwd"}},
    {"/var/log/*.log", {ArgPath::Pattern, "C:\\var\\log\\*.log"}},
    {"--help", {ArgPath::File, "C:\\w\\--help"}},
};
bool d3Exists = false;

ArgPath Lookup(const char* arg, std::string* kalvo) {
    const std::string a = arg;
    if (a == "/D3" && d3Exists) {
        *kalvo = "C:\\D3";
        return ArgPath::Directory;
    }
    const auto it = kHost.find(a);
    if (it != kHost.end()) {
        *kalvo = it->second.kalvo;
        return it->second.kind;
    }
    // As the real lookup: a missing host path is converted, anything else kept.
    *kalvo = a[0] == '/' ? "C:" + std::string(a) : a;
    for (char& c : *kalvo) c = c == '/' ? '\\' : c;
    return ArgPath::None;
}

struct Case {
    std::vector<const char*> args;
    bool d3;
    std::string options;
    std::vector<std::string> specs;
    bool leftOver;
    bool help;
    bool version;
    std::string unknown;
};

TEST(CommandLine, ArgumentsAsALinuxUserTypesThem) {
    using V = std::vector<std::string>;
    const Case cases[] = {
        // Host paths that begin with "/" are paths, not options.
        {{"/etc"}, false, "", V{"C:\\etc"}, false, false, false, ""},
        {{"/tmp"}, false, "", V{"C:\\tmp"}, false, false, false, ""},
        {{"/"}, false, "", V{"C:\\"}, false, false, false, ""},
        {{"/etc/passwd"}, false, "", V{"C:\\etc\\passwd"}, false, false, false, ""},
        {{"/var/log/*.log"}, false, "", V{"C:\\var\\log\\*.log"}, false, false, false, ""},
        {{"/D3", "/etc"}, false, "/D3", V{"C:\\etc"}, false, false, false, ""},
        // Options after the path are not used: they only warn, as ever.
        {{"/etc", "/D3"}, false, "", V{"C:\\etc"}, true, false, false, ""},
        // An existing directory /D3 is a path; otherwise it is the option.
        {{"/D3"}, true, "", V{"C:\\D3"}, false, false, false, ""},
        {{"/D3"}, false, "/D3", V{}, false, false, false, ""},
        // After "--" everything is a path, whether it exists or not.
        {{"--", "/D3"}, true, "", V{"C:\\D3"}, false, false, false, ""},
        {{"--", "/D3"}, false, "", V{"C:\\D3"}, false, false, false, ""},
        {{"/B-", "--", "/etc", "/D3"}, false, "/B-", V{"C:\\etc"}, true, false, false, ""},
        // Relative host paths.
        {{"./sub"}, false, "", V{"C:\\w\\sub"}, false, false, false, ""},
        {{"../w"}, false, "", V{"C:\\w"}, false, false, false, ""},
        // Several files (the shell's *.txt) are viewed in turn, in order.
        {{"b.txt", "a.txt"}, false, "", V{"C:\\w\\b.txt", "C:\\w\\a.txt"}, false, false, false, ""},
        {{"/L", "a.txt", "/etc/passwd"}, false, "/L", V{"C:\\w\\a.txt", "C:\\etc\\passwd"}, false, false, false, ""},
        // A file and a directory, two directories: the first is used and the
        // rest warns.
        {{"a.txt", "./sub"}, false, "", V{"C:\\w\\a.txt"}, true, false, false, ""},
        {{"/etc", "/tmp"}, false, "", V{"C:\\etc"}, true, false, false, ""},
        {{"/etc", "a.txt", "missing"}, false, "", V{"C:\\etc"}, true, false, false, ""},
        // A missing name among files stays in the list, in its place, to be
        // reported in its turn; the list does not warn.
        {{"a.txt", "missing"}, false, "", V{"C:\\w\\a.txt", "missing"}, false, false, false, ""},
        {{"a.txt", "missing", "/etc/passwd"}, false, "", V{"C:\\w\\a.txt", "missing", "C:\\etc\\passwd"}, false, false, false, ""},
        {{"missing", "a.txt"}, false, "", V{"missing", "C:\\w\\a.txt"}, false, false, false, ""},
        // The print requests, wherever they stand before "--".
        {{"--help"}, false, "", V{}, false, true, false, ""},
        {{"--help", "/D3", "/etc"}, false, "/D3", V{"C:\\etc"}, false, true, false, ""},
        {{"/D3", "/etc", "-h"}, false, "/D3", V{"C:\\etc"}, false, true, false, ""},
        {{"-V"}, false, "", V{}, false, false, true, ""},
        {{"/etc", "--version"}, false, "", V{"C:\\etc"}, false, false, true, ""},
        {{"--", "--help"}, false, "", V{"C:\\w\\--help"}, false, false, false, ""},
        // Other dash arguments that name nothing are refused, not opened.
        {{"-x", "/etc"}, false, "", V{"C:\\etc"}, false, false, false, "-x"},
        {{"--", "-x"}, false, "", V{"-x"}, false, false, false, ""},
        {{"-"}, false, "", V{"-"}, false, false, false, ""},
        // The KALVO forms work as they always did.
        {{"/B-", "/D3", "C:\\OS2"}, false, "/B-/D3", V{"C:\\OS2"}, false, false, false, ""},
        {{"C:\\OS2", "/B-"}, false, "", V{"C:\\OS2"}, true, false, false, ""},
        {{"/L", "one", "two"}, false, "/L", V{"one", "two"}, false, false, false, ""},
        {{"/L", "one", "/D3"}, false, "/L", V{"one"}, true, false, false, ""},
        {{"/EC:\\bin\\ed~-a~"}, false, "/EC:\\bin\\ed~-a~", V{}, false, false, false, ""},
        {{}, false, "", V{}, false, false, false, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "kalvo");
        d3Exists = c.d3;
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), Lookup);
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        if (c.d3) shown += "(with a directory /D3)";
        EXPECT_EQ(line.optionText, c.options) << shown;
        EXPECT_EQ(line.specs, c.specs) << shown;
        EXPECT_EQ(line.leftOver, c.leftOver) << shown;
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.version, c.version) << shown;
        EXPECT_EQ(line.unknownOption, c.unknown) << shown;
    }
}

TEST(CommandLine, EditorOptionsKeepTheirCase) {
    ResetWorld();
    const char* argv[] = {"kalvo", "/EC:\\bin\\ed~-a~", "/etc"};
    const CommandLine line = ParseCommandLine(3, argv, Lookup);
    ASSERT_EQ(ApplyOptionTexts(nullptr, line.optionText.c_str()), 0) << MessageText;
    FinishOptionSettings();
    EXPECT_STREQ(Settings.EditorProgram, "C:\\bin\\ed");
    EXPECT_STREQ(Settings.EditorOptions, "-a ");
    ResetWorld();
}

}  // namespace

namespace {

// The root of the pretend file system of the table.
bool RootEntry(const std::string& name) { return name == "etc" || name == "tmp" || name == "usr" || name == "var"; }

}  // namespace

TEST(CommandLine, AMistypedPathUnderAnEntryOfTheRootIsNeverOptions) {
    struct Case {
        std::vector<const char*> args;
        std::string missing;
        std::string options;
        std::vector<std::string> specs;
    };
    using V = std::vector<std::string>;
    const Case cases[] = {
        {{"/tmp/typo"}, "/tmp/typo", "", V{}},
        {{"/usr/shre"}, "/usr/shre", "", V{}},
        {{"/etc/w"}, "/etc/w", "", V{}},
        {{"/etc/passwdd"}, "/etc/passwdd", "", V{}},
        {{"/usr"}, "/usr", "", V{}},  // an entry of the root that vanished meanwhile
        // Options that cannot be paths keep working, before or after.
        {{"/W+", "/tmp/typo"}, "/tmp/typo", "/W+", V{}},
        {{"/Evim"}, "", "/Evim", V{}},
        {{"/W+/B-", "/etc"}, "", "/W+/B-", V{"C:\\etc"}},
        {{"/T4"}, "", "/T4", V{}},
        // The first of several is the one reported.
        {{"/etc/x", "/tmp/y"}, "/etc/x", "", V{}},
        // Existing paths are paths as before; after "--" a missing path is
        // the file specification, as ever.
        {{"/etc/passwd"}, "", "", V{"C:\\etc\\passwd"}},
        {{"--", "/tmp/typo"}, "", "", V{"C:\\tmp\\typo"}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = c.args;
        argv.insert(argv.begin(), "kalvo");
        d3Exists = false;
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), Lookup, RootEntry);
        std::string shown;
        for (const char* a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(line.missingPath, c.missing) << shown;
        EXPECT_EQ(line.optionText, c.options) << shown;
        EXPECT_EQ(line.specs, c.specs) << shown;
    }
}

TEST(CommandLine, TheCwdFileIsTakenInEitherForm) {
    const char* joined[] = {"kalvo", "--cwd-file=/tmp/k dir", "/etc"};
    const CommandLine a = ParseCommandLine(3, joined, Lookup, RootEntry);
    EXPECT_EQ(a.cwdFile, "/tmp/k dir");
    EXPECT_EQ(a.specs, std::vector<std::string>{"C:\\etc"});
    const char* apart[] = {"kalvo", "--cwd-file", "out", "/D3"};
    const CommandLine b = ParseCommandLine(4, apart, Lookup, RootEntry);
    EXPECT_EQ(b.cwdFile, "out");
    EXPECT_EQ(b.optionText, "/D3");
    // Without its value it is an unknown option; after "--" a path.
    const char* bare[] = {"kalvo", "--cwd-file"};
    EXPECT_EQ(ParseCommandLine(2, bare, Lookup, RootEntry).unknownOption, "--cwd-file");
    const char* after[] = {"kalvo", "--", "--cwd-file=x"};
    const CommandLine d = ParseCommandLine(3, after, Lookup, RootEntry);
    EXPECT_EQ(d.cwdFile, "");
    EXPECT_EQ(d.specs, std::vector<std::string>{"--cwd-file=x"});
}
