// The usage summary and the version text. The option and environment tables
// here are the ones the manual page describes; a test keeps the two in step.
#include "app/usage.h"

#ifndef KALVO_VERSION
// Used when the build defines no version. The value must be a string literal, since VersionText
// joins it to its neighbours at compile time.
#define KALVO_VERSION "0"
#endif

// UsageText prints the rows in this order. A form of up to 20 characters shares its line with the
// meaning; a longer one gets a line of its own.
const OptionHelp kOptionHelp[] = {
    {"/1bf", "border colours: background b and foreground f, hex digits 0-F (default 30)"},
    {"/2bf", "text colours, as /1 (default 1F)"},
    {"/3bf", "colours of marked entries, typed answers and search hits, as /1 (default 4F)"},
    {"/Ax", "archive list file after viewing: D delete, K keep, P prompt (default D)"},
    {"/B[+-]", "beeps (default on)"},
    {"/Cext~pgm~[opt~...]", "archive lister for an extension: program and options"},
    {"/Dn", "directory columns, 1-5 (default 2)"},
    {"/Efile[~opt~...]", "editor and its options (default $VISUAL, else $EDITOR, else vi)"},
    {"/F[+-]", "8.3 multi-column view on every file system, not only on FAT (default off)"},
    {"/G[+-]", "every search hit on the page marked, not only the current one (default on)"},
    {"/H[+-]", "entries whose names begin with a dot are listed; /H- hides them, the . key shows or hides them (default on)"},
    {"/I[+-]", "directory history, gone back through with Esc (default on)"},
    {"/Kkeys", "sort keys, up to 7 of k f e s d t a; upper case sorts descending (default kfe)"},
    {"/L[+-]", "directory cursor wraps from the last entry to the first (default off)"},
    {"/Mn", "mouse repeats per second, 1-1000 (default 20)"},
    {"/N[+-]", "names coloured by type from LS_COLORS (default on, off when NO_COLOR is set)"},
    {"/Pn", "seconds before a message clears, 0-9; 0 waits for a key (default 3)"},
    {"/R[+-]", "search by regular expression (default off)"},
    {"/S[+-]", "case-sensitive search (default off)"},
    {"/Tn", "tab size and left/right scroll step, 1-8; turns tabs on (default 8)"},
    {"/U[+-]", "Linux view: one entry a row as ls -l shows it (default off; V switches)"},
    {"/V[c,]r", "screen columns and rows, within the terminal's size"},
    {"/W[+-]", "line wrap on the file screen (default off)"},
    {"/Xn", "execute type 0, 1, 2 or 8; taken, but programs always run in this terminal"},
    {"/Yn", "seconds of locate mode after the last key, 0-9; 0 never times out (default 5)"},
    {"/Z[+-]", "case-sensitive locate (default off)"},
    {"/0[+-]", "every message box pauses one second (default off)"},
};
// Taken from the array itself, so a new row is counted without further change. Users of the header
// need it, because the array is declared there without a size.
const size_t kOptionHelpCount = sizeof kOptionHelp / sizeof kOptionHelp[0];

// The name is text for display and may cover two variables, as "VISUAL, EDITOR" does, so it is no
// key for getenv.
const EnvironmentHelp kEnvironmentHelp[] = {
    {"KALVOFLAGS", "options read before the command line's (blanks, tabs and line ends are removed)"},
    {"KALVODRIVES", "more drive letters, as D=/mnt/usb;H=/home/ann (C: is always /)"},
    {"KALVO_CWD_FILE", "the file of --cwd-file when the option is not given"},
    {"HOME", "what ~ and ~/... at the start of a typed path stand for"},
    {"VISUAL, EDITOR", "the editor of E when /E names none; else vi"},
    {"SHELL", "the shell of Alt+O and of command files; else /bin/sh"},
    {"OS2_SHELL", "when set, its first word is the shell instead of SHELL"},
    {"TMP, TMPDIR", "directory for archive list files: TMP, else TMPDIR, else /tmp (the first that can be written; the current directory when none can)"},
    {"LS_COLORS", "colours of the names by type and extension (dircolors format)"},
    {"NO_COLOR", "when set, names are not coloured by type (/N+ colours them)"},
};
const size_t kEnvironmentHelpCount = sizeof kEnvironmentHelp / sizeof kEnvironmentHelp[0];

namespace {

// Two blanks, a term of 20 characters and one blank fill exactly these 23 columns.
constexpr size_t kMeaningColumn = 23;
constexpr size_t kWidth = 79;

// "  term   meaning", the meaning wrapped at word boundaries to kWidth and
// its further lines indented to kMeaningColumn.
void AddRow(std::string* text, const char* term, const char* meaning) {
    std::string row = "  ";
    row += term;
    row += ' ';
    // A term of 21 characters makes a row of 24 and is written alone. The row must then be
    // emptied, or the resize below would cut the term to 23 columns and print it a second time.
    if (row.size() > kMeaningColumn) {
        *text += row + "\n";
        row.clear();
    }
    const std::string words = meaning;
    size_t at = 0;
    // A short term is still waiting in row here and is written only with the first piece of its
    // meaning, so an empty meaning would lose the term as well.
    while (at < words.size()) {
        // Pads the term on the first line; on later lines row is empty and becomes the indent.
        row.resize(kMeaningColumn, ' ');
        // 79 - 23 leaves 56 for each piece. Lengths are in bytes, so the columns line up for ASCII
        // text.
        const size_t room = kWidth - kMeaningColumn;
        size_t end = words.size();
        if (end - at > room) {
            // The search starts one past the room, so a piece of exactly 56 characters followed by
            // a blank stays whole. For "/1bf" the meaning has 74 characters and position 56 lies
            // inside "digits"; the blank before it, at 50, ends the first line after "hex", and
            // the second starts at 51 with the remaining 23.
            end = words.rfind(' ', at + room);
            // A word longer than the room is cut at 56. rfind may also find a blank before at, in
            // text already written; taking it would make the length wrap round and move at
            // backwards, so the loop might not end.
            if (end == std::string::npos || end <= at) end = at + room;
        }
        *text += row + words.substr(at, end - at) + "\n";
        row.clear();
        // The blanks at the break are dropped, so the next line starts with a word.
        at = end;
        while (at < words.size() && words[at] == ' ') ++at;
    }
}

}  // namespace

// Builds the whole text in memory, which lets RunProgram write it in one call and turn a failed
// write into exit status 1. Only table rows pass through AddRow; the literal paragraphs are broken
// by hand and must be kept within the width there.
std::string UsageText() {
    std::string t =
        "Usage: kalvo [options] [--] [path]\n"
        "       kalvo [options] [--] file file...\n"
        "\n"
        "A full-screen directory and file viewer for the terminal. A directory\n"
        "opens on the directory screen, a file on the file screen; a wildcard\n"
        "pattern or several files are viewed in turn (Q goes on to the next).\n"
        "Without a path KALVO shows the current directory. Paths are host paths\n"
        "(/etc, ../notes.txt) or KALVO paths (C:\\etc, C: being /). An argument\n"
        "that begins with \"/\" is a path when it exists or when its first\n"
        "component names an entry of / (/usr/shre is a mistyped path); any other\n"
        "is an option. \"--\" ends the options.\n"
        "\n"
        "Options (\"/\", a letter or digit in either case, and the value):\n";
    for (size_t i = 0; i < kOptionHelpCount; ++i) AddRow(&t, kOptionHelp[i].form, kOptionHelp[i].meaning);
    // The long options are not in kOptionHelp, so they are added here, after its rows and in the
    // same layout.
    AddRow(&t, "--cwd-file=FILE", "at a normal end write the directory shown to FILE (for a shell function that changes to it)");
    AddRow(&t, "-h, --help", "print this summary and exit");
    AddRow(&t, "-V, --version", "print the version and exit");
    t += "\nEnvironment:\n";
    for (size_t i = 0; i < kEnvironmentHelpCount; ++i) {
        AddRow(&t, kEnvironmentHelp[i].name, kEnvironmentHelp[i].meaning);
    }
    t +=
        "\n"
        "Keys of the directory screen: arrows, PgUp/PgDn, Home/End move; Enter\n"
        "views a file or enters a directory; Backspace goes up; Esc goes back;\n"
        "Ins/Del/Space mark; C copy, M move, R rename, D delete, T attributes,\n"
        "O touch, K mkdir, E edit, X execute, A list archive, S sort, P new\n"
        "path, F2 or / locate, . dot entries on/off, Alt+O shell, Alt+R re-read,\n"
        "1-5 columns, V Linux view; F10 or q ends KALVO.\n"
        "Marks after a name: @ link (! dangling), | pipe, = socket, * executable,\n"
        "# device.\n"
        "Keys of the file screen: arrows, j/k, PgUp/PgDn, Space/f/b, Home/End,\n"
        "</> move; G go to a line or offset; F2, / or \\ search, ? backward; F3\n"
        "or n again, N again backward; Alt+H hex, Alt+W wrap, Alt+T tabs; Q next\n"
        "file; Esc or Enter back; F10 ends KALVO.\n"
        "F1 shows every option and key; Ctrl+L draws the screen again.\n"
        "\n"
        "Exit status: 0 after F10 or q, 1 after a start-up failure (the reason is\n"
        "printed). See kalvo(1).\n";
    return t;
}

// With the fallback version this gives "kalvo 0" and a line end.
std::string VersionText() { return "kalvo " KALVO_VERSION "\n"; }
