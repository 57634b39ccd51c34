// Start-up, initialisation, the mode loop between the screens, and shutdown.
#pragma once

// The whole program run: never returns, ends through Shutdown.
[[noreturn]] void RunProgram(int argc, const char* const* argv);

// The initialisation steps (settings, options, semaphores, threads). 0 on
// success, else the reason is in MessageText.
int Initialise(const char* optionText);

// The directory for archive list files (Settings.TempDir): the first of
// TMP, TMPDIR and /tmp that can be written, else the current directory.
void SetTempDir();

// Runs one screen per pass, chosen by RunState, until Quit. 0 at Quit, 1
// when a screen failed (MessageText holds why).
int ModeLoop();

// Puts back the screen found at start, prints a pending message and ends
// the process with code.
[[noreturn]] void Shutdown(int code);
