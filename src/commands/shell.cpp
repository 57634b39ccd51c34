// Alt+O on both screens: the command shell in the terminal, until the user
// leaves it.
#include "commands/shell.h"

#include <string>
#include <vector>

#include "core/keyevent.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "dirmodel/dirlist.h"
#include "fileops/programs.h"
#include "platform/programs.h"
#include "screen/message.h"

int ShellToPrompt() {
    std::vector<std::string> argv;
    APIRET rc = ERROR_FILE_NOT_FOUND;
    if (LocateProgram(Settings.ShellProgram, &argv)) {
        RunOutput out;
        out.preface = "\x1b[H\x1b[2J\nTo return to KALVO enter 'exit'\n";
        int status = 0;
        rc = RunAndWait(argv, out, &status);
    }
    // The keyboard waits for this on every path, also when the shell did not run.
    DosPostEventSem(ShellDone);
    if (rc != NO_ERROR) {
        MessageSet("%s execute failed, ", Settings.ShellProgram);
        OsErrorText(rc, MessageText, "DosExecPgm", 2);
        ShowMessage(MessageText, 0, Center | AutoClear | ClearText);
    } else {
        // What was made or changed in the shell is shown at once, the light
        // bar staying on its name.
        KeepCursorName();
        SetBit(DirModified);
    }
    return static_cast<int>(rc);
}
