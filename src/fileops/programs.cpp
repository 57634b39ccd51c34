// Edit, execute and archive listing: each asks its questions, then
// runs the program through the platform's program layer with the entry's
// name as one argument word.
#include "fileops/programs.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/screens.h"
#include "core/settings.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/dirlist.h"
#include "dirmodel/paths.h"
#include "dirmodel/pathtext.h"
#include "fileops/archive_tools.h"
#include "fileops/fileop.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "screen/message.h"

namespace {

uint16_t PromptRow() { return static_cast<uint16_t>(ScreenGeometry.MessageRow + 1); }

// Asks a one-key question; false on Esc. *answer is the key in upper case.
bool AskKey(const std::string& question, char* answer) {
    // Room for one key and the terminator. If the text stays empty, *answer becomes '\0', which is
    // none of the letters the callers test for, so the choice shown as a capital in the question
    // applies.
    char text[2] = "";
    if (PromptLine(question.c_str(), text, PromptRow(), 1, 0) != 0) return false;
    *answer = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return true;
}

void Report(uint32_t pause, uint16_t flags) { ShowMessage(MessageText, pause, flags); }

// A file name as one argument word that no program can read as an option.
std::string NameArgument(const char* name) { return name[0] == '-' ? std::string("./") + name : std::string(name); }

bool IsUnusable(const DirEntry* e) {
    // The null test comes first because the others read the entry.
    return !e || IsDriveEntry(e) || IsDirectoryEntry(e) || std::strcmp(e->name, "..") == 0;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// After a program KALVO waited for: it may have made, changed or removed
// files, so the directory on show is read again, the cursor staying on the
// same name where it still exists.
void ReadAgain() {
    KeepCursorName();
    SetBit(DirModified);
}

}  // namespace

// The program of a KALVO name with its leading words; false with the return
// code the platform gives for a missing program.
bool LocateProgram(const char* program, std::vector<std::string>* argv) {
    std::string host;
    std::vector<std::string> lead;
    // On a miss argv is left untouched; it is replaced only once the program has been found.
    if (!FindProgram(program, &host, &lead)) return false;
    argv->clear();
    argv->push_back(host);
    argv->insert(argv->end(), lead.begin(), lead.end());
    return true;
}

namespace {

// The list file of this run: always a file created new, named after the
// archive where that name is free, else with "-2", "-3", ... (on FAT "~2"
// within the eight characters), so that no file already there, a user's or
// an earlier kept listing, is ever replaced. *path names the last name
// tried when none could be created.
APIRET CreateListFile(const std::string& base, bool eightThree, std::string* path, HFILE* file) {
    // Starting from "exists" lets the loop run its first pass. Only that code leads to another
    // name; success or any other error ends the search at once.
    APIRET rc = ERROR_FILE_EXISTS;
    for (int n = 1; n <= 999 && rc == ERROR_FILE_EXISTS; ++n) {
        std::string stem = base;
        if (n > 1) {
            const std::string suffix = (eightThree ? "~" : "-") + std::to_string(n);
            // The stem gives way so that the number stays whole: "ARCHIVES" becomes "ARCHIV~2",
            // and later "ARCHI~10". The longest suffix, "~999", still leaves four characters of
            // the name.
            if (eightThree && stem.size() + suffix.size() > 8) stem.resize(8 - suffix.size());
            stem += suffix;
        }
        *path = std::string(Settings.TempDir) + stem + ".LST";
        // The search depends on this call refusing a name already taken with ERROR_FILE_EXISTS
        // instead of opening that file.
        rc = DosOpenWriteNew(path->c_str(), file);
    }
    return rc;
}

}  // namespace

// The tests go by precedence: a program not found gives 0 whatever else is passed, then both low
// flag bits together give 3, and only then does execType count. Types 1 and 2 ignore windowed.
// With flag 0x20 and execType 0 the result is 7 when windowed and 4 when not. Without 0x20,
// execType 0 goes by flag 0x02, while the default case goes by windowed.
int SessionTypeOf(bool found, uint32_t appFlags, uint16_t execType, bool windowed) {
    if (!found) return 0;
    if ((appFlags & 0x03) == 0x03) return 3;
    const bool dos = appFlags & 0x20;
    switch (execType) {
        case 0: return dos ? (windowed ? 7 : 4) : ((appFlags & 0x02) ? 2 : 1);
        case 1: return dos ? 4 : 1;
        case 2: return dos ? 7 : 2;
        default: return dos ? (windowed ? 7 : 4) : (windowed ? 2 : 1);
    }
}

int SessionTypeFor(const char* program, uint16_t execType) {
    uint32_t flags = 0;
    // When the query fails, found is false and the result is 0, so flags does not matter.
    const bool found = DosQueryAppType(program, &flags) == NO_ERROR;
    return SessionTypeOf(found, flags, execType, IsSet(Windowed));
}

int EditEntry(DirEntry* e) {
    if (!e || IsDriveEntry(e) || IsDirectoryEntry(e)) {
        MessageSet("Current entry cannot be editted");
        Report(0, Center | AutoClear);
        return OpFailed;
    }
    char answer = 0;
    // Esc and N cancel; any other answer goes on to edit, in keeping with the capital Y in the
    // question.
    if (!AskKey("Edit " + Short(e->name) + "? ([Y]/[n])", &answer) || answer == 'N') return OpFailed;
    (void)SessionTypeFor(Settings.EditorProgram, Settings.ExecType);
    std::vector<std::string> argv;
    // Set in advance so that an editor LocateProgram cannot find reaches the same failure report
    // as one that does not start.
    APIRET rc = ERROR_FILE_NOT_FOUND;
    if (LocateProgram(Settings.EditorProgram, &argv)) {
        // The options are split into separate words and come before the file name, which stays one
        // word even with blanks in it.
        for (const std::string& w : SplitWords(Settings.EditorOptions)) argv.push_back(w);
        argv.push_back(NameArgument(e->name));
        int status = 0;
        // Only rc decides between success and failure; the status filled in here is not looked at.
        rc = RunAndWait(argv, RunOutput{}, &status);
    }
    if (rc != NO_ERROR) {
        MessageSet("%s execute failed, ", Settings.EditorProgram);
        OsErrorText(rc, MessageText, "DosStartSession", 2);
        Report(0, Center | AutoClear | ClearText);
        return OpFailed;
    }
    ReadAgain();
    return OpDone;
}

int ExecuteEntry(DirEntry* e) {
    if (IsUnusable(e)) {
        MessageSet("Current entry cannot be executed");
        Report(0, Center | AutoClear);
        return OpFailed;
    }
    char arguments[256] = "";
    // Unlike AskText, this accepts an empty line: the program then runs without arguments, and
    // only a cancelled prompt gives up.
    if (PromptLine(("Enter arguments to " + Short(e->name) + " >").c_str(), arguments, PromptRow(), 255, 1) != 0) {
        return OpFailed;
    }
    char answer = 0;
    if (!AskKey("Execute asynchronously? ([y]/[N]/[a]bort)", &answer) || answer == 'A') return OpFailed;
    // Everything but Y waits, so waiting is the default; Esc and A have already left.
    const bool wait = answer != 'Y';
    (void)SessionTypeFor(e->name, Settings.ExecType);

    char ext[kPathSize] = "";
    SplitExt(e->name, nullptr, ext, nullptr, true);
    const std::string upperExt = Upper(ext);
    // The extension is compared in upper case with its dot, so "build.Cmd" is taken as a command
    // file.
    const bool commandFile = upperExt == ".CMD" || upperExt == ".BAT" || upperExt == ".SH";
    std::vector<std::string> argv;
    // Used only for the failure message. It changes to the shell for a command file, because the
    // shell is then the program that is started.
    std::string programName = e->name;
    APIRET rc = NO_ERROR;
    if (commandFile) {
        // A command file runs through the command shell; its name stays one word.
        programName = Settings.ShellProgram;
        // The arguments are still added after a miss, leaving argv without a program in front; the
        // rc test below keeps it from being run.
        if (!LocateProgram(Settings.ShellProgram, &argv)) rc = ERROR_FILE_NOT_FOUND;
        argv.push_back(NameArgument(e->name));
    } else {
        // The explicit directory makes the entry itself run, not a program of the same name on the
        // search path, and keeps a leading '-' from being read as an option.
        argv.push_back(std::string("./") + e->name);
    }
    for (const std::string& w : SplitWords(arguments)) argv.push_back(w);
    if (rc == NO_ERROR) {
        int status = 0;
        RunOutput out;
        out.pauseAfter = true;
        // The pause set in out applies only to the waiting form; StartDetached is given the words
        // alone.
        rc = wait ? RunAndWait(argv, out, &status) : StartDetached(argv);
    }
    if (rc != NO_ERROR) {
        MessageSet("%s execute failed, ", programName.c_str());
        OsErrorText(rc, MessageText, "DosStartSession", 2);
        Report(0, Center | AutoClear | ClearText);
        return OpFailed;
    }
    ReadAgain();
    return OpDone;
}

int ListArchive(DirEntry* e) {
    if (IsUnusable(e)) {
        MessageSet("Current entry cannot be a archive file");
        Report(0, Center | AutoClear);
        return OpFailed;
    }
    const std::string name = e->name;
    char answer = 0;
    if (!AskKey("List archive file " + Short(name.c_str()) + "? ([Y]/[n]/[c]hange options)", &answer) ||
        answer == 'N') {
        return OpFailed;
    }
    const bool change = answer == 'C';

    char base[kPathSize] = "", ownExt[kPathSize] = "";
    SplitExt(name.c_str(), base, ownExt, nullptr, true);
    char e2[24] = "";
    // The first pass tries the archive's own extension, so the user is asked for a standard one
    // only when that is not in the table.
    std::string lookup = Upper(ownExt);
    char program[256] = "", options[32] = "";
    std::string prefix;
    // Ends only with a tool found or the prompt cancelled. Typing "zip" makes the next lookup
    // ".ZIP"; if that is unknown as well, the question returns with "Bad type. " in front.
    for (;;) {
        // Makes the copy below fit: at most 23 characters and the terminator. A longer extension
        // skips the table and goes straight to the question.
        if (lookup.size() < sizeof e2) {
            std::strcpy(e2, lookup.c_str());
            if (FindArchiveTool(e2, program, options) == 0) break;
        }
        char typed[4] = "";
        if (PromptLine((prefix + "What is the STANDARD extension for this archive type?>").c_str(), typed,
                       PromptRow(), 3, 1) != 0) {
            return OpFailed;
        }
        lookup = Upper(std::string(".") + typed);
        prefix = "Bad type. ";
    }
    std::string listOptions = options;
    if (change) {
        char typed[20] = "";
        // An empty line is accepted and means running the tool with no options at all.
        if (PromptLine("Enter new archive utility options >", typed, PromptRow(), 19, 1) != 0) return OpFailed;
        listOptions = typed;
        char keep = 0;
        if (!AskKey("Keep these after this execution? ([y]/[N])", &keep)) return OpFailed;
        if (keep == 'Y') {
            char extBuf[24] = "", progBuf[256] = "", optBuf[32] = "";
            // The new options are kept under the archive's own extension, not the standard one
            // typed in the loop. An extension too long for the buffer is not kept, though the
            // options still apply to this run.
            if (std::strlen(ownExt) < sizeof extBuf) {
                std::strcpy(extBuf, ownExt);
                std::strcpy(progBuf, program);
                std::strcpy(optBuf, typed);
                SetArchiveTool(extBuf, progBuf, optBuf);
            }
        }
    } else {
        // The Linux stand-in of a default archive program may want other options.
        const std::string counterpart = CounterpartListOptions(program, options);
        // An empty counterpart leaves the table's options in force. Options the user has just
        // typed never come here and are passed on as given.
        if (!counterpart.empty()) listOptions = counterpart;
    }

    std::string listBase = base;
    // Short names are also needed when the list goes to the current directory and that lies on a
    // FAT drive.
    const bool eightThree = IsSet(TmpOnFat) || (std::strcmp(Settings.TempDir, ".\\") == 0 && IsSet(FatDrive));
    // "backup2024" becomes "backup20"; should that name be taken, CreateListFile goes on with
    // "backup~2".
    if (eightThree) listBase = listBase.substr(0, 8);

    bool failed = false;
    // Also tells the clean-up at the end whether there is a list file to deal with: it tests for
    // file >= 0, and the number stays in place after DosClose.
    HFILE file = -1;
    std::string listFile;
    APIRET rc = CreateListFile(listBase, eightThree, &listFile, &file);
    FileIdentity listId;
    // Taken while the file is open, so that it identifies the file just created. The delete at the
    // end compares against it and leaves alone another file that has meanwhile come to stand under
    // the name.
    if (rc == NO_ERROR) DosQueryFileIdentity(file, &listId);
    if (rc != NO_ERROR) {
        MessageSet("Unable to open %s, ", listFile.c_str());
        OsErrorText(rc, MessageText, "DosOpen", 2);
        Report(3, Center | ClearText);
        failed = true;
    } else {
        std::vector<std::string> argv;
        if (!LocateProgram(program, &argv)) {
            rc = ERROR_FILE_NOT_FOUND;
        } else {
            for (const std::string& w : SplitWords(listOptions)) argv.push_back(w);
            argv.push_back(NameArgument(name.c_str()));
            RunOutput out;
            // Directs the tool's output into the list file.
            out.file = file;
            int status = 0;
            rc = RunAndWait(argv, out, &status);
        }
        // Reached on every path of this branch, a missing program included, and before the viewer
        // opens the file by name.
        DosClose(file);
        if (rc != NO_ERROR) {
            failed = true;
            if (rc == ERROR_FILE_NOT_FOUND) {
                MessageSet("Archive program %s not found", program);
            } else {
                MessageSet("%s execute failed,", program);
                OsErrorText(rc, MessageText, "DosExecPgm", 2);
            }
            Report(3, Center | ClearText);
        }
    }

    char kept[kPathSize];
    // The viewer takes its file from CurrentPath, so the path on show is set aside here and put
    // back after viewing.
    std::strcpy(kept, CurrentPath.fullPath);
    // A path of exactly kPathSize characters is already too long, as the terminator needs a place.
    if (!failed && listFile.size() >= kPathSize) {
        // Cut to fit, the path would name another file.
        MessageSet("Unable to open file %s, ", Short(listFile.c_str()).c_str());
        OsErrorText(ERROR_FILENAME_EXCED_RANGE, MessageText, "DosOpen", 2);
        Report(3, Center | ClearText);
        failed = true;
    }
    if (!failed) {
        // The order matters: the old parts are cleared, the full path is copied in, split into its
        // parts and resolved, and the abbreviations are made last from the result.
        ResetCurrentPath();
        CopyText(CurrentPath.fullPath, sizeof CurrentPath.fullPath, listFile);
        SplitPath(CurrentPath.fullPath, false, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname,
                  CurrentPath.ext);
        ResolvePath(CurrentPath.fullPath, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
        RefreshPathAbbreviations();
        if (ViewFile() != 0) {
            failed = true;
            Report(3, Center | ClearText);
        }
    }
    if (file >= 0) {
        // After a failure the list file goes without a question. Otherwise 'D' deletes it, 'P'
        // asks, and any other setting keeps it.
        bool remove = failed || Settings.ArchiveAction == 'D';
        if (!failed && Settings.ArchiveAction == 'P') {
            char del = 0;
            // Esc counts as yes: only an explicit N keeps the file.
            remove = AskKey("Delete archive list file " + listFile + "? ([Y]/[n])", &del) ? del != 'N' : true;
        }
        if (remove) DosDeleteIfSame(listFile.c_str(), listId);
    }
    ResetCurrentPath();
    // Only the full path was set aside; the parts and the abbreviations are worked out from it
    // again.
    std::strcpy(CurrentPath.fullPath, kept);
    SplitPath(CurrentPath.fullPath, false, CurrentPath.drive, CurrentPath.dir, CurrentPath.fname, CurrentPath.ext);
    RefreshPathAbbreviations();
    // The list file may have been made in the directory on show, so a successful run has the
    // listing read again.
    if (!failed) ReadAgain();
    // Set after a failure too, since prompts and messages have been on the screen by then.
    SetBit(DirScreen);
    // Failures from creating the list file onwards have been shown above and still give OpDone;
    // OpFailed is returned only for a refused entry or a cancelled question.
    return OpDone;
}
