// The option parser and the start-up steps around it: KALVOFLAGS and the
// command line's option text, then the settings derived from the options.
#pragma once

#include <cstddef>

// The blank-free copy of KALVOFLAGS: 201 characters and the terminator.
constexpr size_t kFlagsTextSize = 202;
// The command line's option text: 79 characters and the terminator.
constexpr size_t kOptionTextSize = 80;
// The longest /E value taken into EditorProgram.
constexpr size_t kEditorValueMax = 128;

// Applies the options of text left to right. 0, or 1 at the first invalid
// option with its message (ending in a blank) in MessageText; the options
// before it have taken effect. MessageText is left alone on success.
int ParseOptions(const char* text);

// Parses KALVOFLAGS (may be null: not set) with its blanks (spaces, tabs,
// line ends) removed, then the command line's option text (may be null).
// 0, or 1 with the message in MessageText followed by where the option came
// from; a text too long for its buffer is refused whole.
int ApplyOptionTexts(const char* kalvoFlags, const char* commandLine);

// MouseRepeatMs from MouseRate.
void DeriveMouseRepeat();
// Splits EditorProgram at its first "~"; the rest, each further "~" a
// blank, becomes EditorOptions.
void SplitEditorProgram();
// Both of the above, in that order: call once after all option texts.
void FinishOptionSettings();
