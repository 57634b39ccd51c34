// Work done for one key of the file screen that may run long (a walk over
// the rows of a wrapped line of gigabytes, a scan for the end of a dense
// line): after a moment its progress shows in the message box, and Esc
// stops it. Stopping unwinds the key: the key loop puts the view back as it
// was before the key and says what was stopped.
#pragma once

#include <cstdint>

// What the box says while the work goes on ("Scanning the long line") and
// once it is stopped ("Scan of the long line").
struct KeyWorkName {
    const char* doing;
    const char* stopped;
};
extern const KeyWorkName RowLayoutWork;  // the rows of a wrapped line
extern const KeyWorkName LineScanWork;   // the end or start of a cut line

// Thrown out of KeyWorkPoll when Esc stopped the work.
struct KeyWorkStopped {
    const KeyWorkName* what;
};

// Long work of the key being run may be stopped from here on (the key loop
// arms it around each key, the file screen around its first page). Esc typed
// before Arm stays for what comes after.
void ArmKeyWork();
// True while long work of the key may be stopped.
bool KeyWorkArmed();
// Nothing more to stop; a progress box still up is taken down.
void DisarmKeyWork();

// Called often by long loops: done of total (any units) of the work. Once
// the key's work has gone on for a moment the box shows "Scanning the long
// line... 37%, Esc stops" (no share when total is 0: a wait); an Esc throws
// KeyWorkStopped. Does nothing when not armed.
void KeyWorkPoll(const KeyWorkName& what, uint64_t done, uint64_t total);

// The message that says the work was stopped ("... stopped").
void TellKeyWorkStopped(const KeyWorkStopped& stopped);

// Tests watch long work through a probe run at each of its polls (the key
// work's here, and the search's): it may look at the screen and type Esc.
void LongWorkProbe();
void SetLongWorkProbe(void (*probe)());
// How long work runs before its progress shows (tests set 0).
void SetKeyWorkMomentMs(int ms);
// Not armed, nothing shown, no probe, the usual moment (tests).
void ResetKeyWork();
