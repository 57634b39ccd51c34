// The keyboard thread: every key the keyboard delivers goes, in order, into
// the input queue that the waiting screen takes its keys from.
#pragma once

// Reads keys until the process ends; pauses after Alt+O until ShellDone.
void KeyboardProcessThread();
