// What KALVO does with signals: the one place that decides what runs when a
// signal ends the process, and how KALVO stops and continues under job
// control.
#pragma once

#include <sys/types.h>

// Installs every handler: the signals whose default ends the process, the
// stop and continue signals, the terminal's size change, SIGPIPE ignored.
void InstallSignalHandlers();

// True when a shell with job control started KALVO, so that a stopped KALVO
// can be continued with fg; Ctrl+Z stops KALVO only then.
bool HasJobControl();
// Stops KALVO as a stop signal from the shell would: the terminal is put
// back first and taken back when KALVO continues.
void StopForShell();

// While a program KALVO waits for holds the terminal, a stop signal is
// passed on to its process group (0: none) instead of stopping KALVO.
void SetForegroundGroup(pid_t group);
// Whether a stop signal was passed on since the last call.
bool TakeStopPassedOn();

// The terminal back end's side of it.
// Puts the terminal back as at any exit; async-signal-safe, never blocks and
// never stops the process; a terminal a child program owns is left alone.
void TerminalRestoreOnSignal();
// A stop signal came: the terminal is handed back, then the process stops.
void TerminalStopRequested();
// The process continued: the terminal is taken back and drawn in full.
void TerminalContinued();
// The terminal changed size.
void TerminalResized();
