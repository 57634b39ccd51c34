// KeyEvent and the hand-off through which every waiting screen takes its
// next key. The input threads never hand a key over a slot that may still be
// unread: events wait in order in one queue, and work that draws (a timed
// box going down, a click, a pointer move) waits in the same queue and runs
// on the main thread while it waits, so drawing never races.
#pragma once

#include <cstdint>
#include <mutex>

#include "platform/os2types.h"
#include "platform/sync.h"

// The key the waiting screen reads after WaitForInput.
extern KBDKEYINFO KeyEvent;

extern EventSem& InputReady;  // posted while an input item waits in the queue
extern MutexSem& ScreenBusy;  // owned by the main thread except while it waits
extern EventSem& ShellDone;   // posted when the command shell has ended

// The hand-off: release ScreenBusy, wait until a key arrives (running the
// queued screen work meanwhile), request ScreenBusy, and fill KeyEvent.
void WaitForInput();

// Queues a key for the waiting screen.
void PostKey(const KBDKEYINFO& key);
// For long work that Esc stops: takes the first Esc (a plain Esc key, or a
// right-button click, which stands for Esc) or Ctrl+C (in raw mode only a
// key, and what a terminal user presses to interrupt work) out of the queue
// and says whether there was one. Everything else waits in order, as it
// came. Work that notes InputSequence() when it starts and passes it as mark
// leaves an Esc typed ahead before it began to what comes after it.
uint64_t InputSequence();
bool TakeEscape(uint64_t mark = 0);
// Alt+O, the key that starts the command shell: the keyboard reads nothing
// until the shell has ended.
bool IsShellKey(const KBDKEYINFO& key);
// The keyboard thread's way to hand over Alt+O: queues the key and returns
// once ShellDone is posted. The shell posts it when it ends; when the screen
// that took the key ran no shell (a prompt, the option summary, a help page),
// the next WaitForInput posts it, so the keyboard is never left parked.
void PostKeyAndPause(const KBDKEYINFO& key);
// The two halves of it: the key queued with the pause armed, then the wait.
void QueueShellKey(const KBDKEYINFO& key);
void PauseForShell();

// Held by an input thread from taking a record off the console to queueing
// it, so that keys and clicks reach the queue in the order they arrived.
std::mutex& InputOrderLock();
// Queues a key unless an earlier copy of the same key still waits (mouse
// repeats, which must not run ahead of the screen).
void PostRepeatKey(const KBDKEYINFO& key);
// How many repeat keys the screen has taken and finished with (it waits for
// input again, so their page is drawn); the mouse thread compares it before
// it tests what a page moved.
uint32_t RepeatsDrawn();
// Queues a mouse event to be handled on the main thread while it waits.
void PostMouseEvent(const MOUEVENTINFO& event);
// Queues work that draws, to run on the main thread while it waits.
void PostScreenTask(void (*task)());
// Runs queued screen work now if the main thread is the caller and nothing
// else waits (used by long waits that are not for a key).
void RunPendingScreenTasks();

// What the main thread does with a queued mouse event while a screen waits:
// a move takes a timed message down, a button-1 click is hit-tested against
// the screen on show. True with *key filled when the event stands for a key.
// The mouse layer above defines it.
bool HandleMouseEvent(const MOUEVENTINFO& event, KBDKEYINFO* key);
// A paste (keys marked KEY_PASTED) is text for a prompt and for the locate
// text only; elsewhere the wait drops it whole and calls this, which the
// screen layer defines to say so.
void PasteIgnored();
// True when the key is a character that a name or a typed text may hold:
// not a C0 or C1 control character, not DEL, not a key without a character.
bool IsTextKey(const KBDKEYINFO& key);
// Drops the rest of a paste that waits in the queue (a prompt that can take
// no more of it).
void DropPaste();
// The resize key (kScanResize) never reaches a screen: it brings
// ScreenGeometry and Lvb to the new terminal size, the screen on show draws
// its whole page again (ScreenRecord::redrawPage), and the wait goes on.

// Start-up's last step, run once on the main thread before anything takes
// input from the queue: the first wait for a key (its page already on the
// terminal) or the first look for Esc during long work. The input threads
// start there, so that their start does not delay the first page; keys and
// clicks that come before wait in the console in their order.
void SetInputStart(void (*start)());
// Background work a screen starts once it is idle, so that its start does
// not delay the answer to a key typed while the page came: at the first wait
// after a key or mouse event was taken, or after kIdleStartMs of waiting with
// none (screen tasks do not count).
// Runs once, on the main thread, with ScreenBusy held; a newer call or a
// null start replaces one not yet run.
void SetIdleStart(void (*start)());
constexpr uint32_t kIdleStartMs = 20;

// Empties the queue and resets the semaphores, and forgets an input start
// not run yet; the caller owns ScreenBusy afterwards (tests and start-up).
void ResetInput();
// Keys and items waiting (tests).
size_t PendingInput();
