// Starting other programs: finding them on PATH (with the Linux stand-ins
// for the OS/2 programs the defaults name), running one in this terminal
// and waiting for it, or starting one detached. Arguments are passed as
// words; nothing goes through a shell unless a shell is the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os2types.h"

// The host program a KALVO program name stands for: a name with a drive or
// a backslash is a path (each component matched ignoring case when the
// exact one does not exist); a bare name is searched on PATH as written,
// then ignoring case, then without an .EXE, .COM or .CMD ending. The OS/2
// programs of the defaults (CMD.EXE, EPM.EXE, PKUNZIP2.EXE, TAR.EXE, ...)
// stand for their Linux counterparts. *leadArgs receives words that go
// before the caller's arguments (an editor set as "emacs -nw").
// False when nothing is found.
bool FindProgram(const std::string& name, std::string* host, std::vector<std::string>* leadArgs);

// The listing options to use with a default archive program's counterpart
// in place of the built-in row's own options, which do not suit it; empty
// for any other options (the user's are used as given), for options that
// suit, and for programs that are not among the defaults.
std::string CounterpartListOptions(const std::string& program, const std::string& options);

// Splits a command line into argument words at blanks.
std::vector<std::string> SplitWords(const std::string& line);

// How a waited-for program's output goes.
struct RunOutput {
    // An open file (from DosOpenWriteNew) that takes standard output and
    // standard error; -1: the terminal. KALVO's own stay as they are.
    HFILE file = -1;
    // Written to the terminal once it is handed over, before the program starts.
    std::string preface;
    // After the program: "Press any key to return to KALVO" and wait for a
    // key, so that what it wrote can be read.
    bool pauseAfter = false;
};

// Runs argv[0] (a host path) in this terminal and waits: the terminal is
// handed over (the child's process group gets the foreground, so Ctrl+C
// reaches it, not KALVO) and taken back afterwards. 0 when it ran (its exit
// status in *status), ERROR_FILE_NOT_FOUND when it could not be started
// because it does not exist, another return code otherwise.
APIRET RunAndWait(const std::vector<std::string>& argv, const RunOutput& output, int* status);

// Starts argv[0] detached (its own session, standard input and output on
// /dev/null); it is reaped when it ends. 0 when it was started.
APIRET StartDetached(const std::vector<std::string>& argv);

// Application-type flags of a program (0x02: a text program that runs in a
// window, which every terminal program is); ERROR_FILE_NOT_FOUND when the
// program cannot be found.
APIRET DosQueryAppType(const char* program, uint32_t* flags);

// Asks for a key on the normal screen and waits for it (the terminal is the
// program's, not KALVO's, at that moment); nothing without a terminal.
void PauseForKey(int tty);

// Clears the terminal and writes lines on it while no screen is up (the
// shell's greeting).
void WriteToTerminal(const std::string& text);
