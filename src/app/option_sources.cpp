// Where options come from: KALVOFLAGS first, its blanks removed, then the
// command line, so that the command line overrides the environment.
#include <cstring>

#include "app/options.h"
#include "core/messagetext.h"

namespace {

// Copies value without its blanks (as a shell's IFS has them, tabs and
// line ends too) into text (kFlagsTextSize bytes); false
// when more is left than fits.
bool WithoutBlanks(const char* value, char* text) {
    size_t n = 0;
    for (; *value; ++value) {
        if (std::strchr(" \t\n\r\v\f", *value)) continue;
        if (n == kFlagsTextSize - 1) return false;
        text[n++] = *value;
    }
    text[n] = '\0';
    return true;
}

}  // namespace

int ApplyOptionTexts(const char* kalvoFlags, const char* commandLine) {
    if (kalvoFlags) {
        char text[kFlagsTextSize];
        if (!WithoutBlanks(kalvoFlags, text)) {
            MessageSet("Options longer than %zu characters ", kFlagsTextSize - 1);
            MessageAppend("in KALVOFLAGS environment variable");
            return 1;
        }
        if (ParseOptions(text) != 0) {
            MessageAppend("in KALVOFLAGS environment variable");
            return 1;
        }
    }
    if (commandLine && std::strlen(commandLine) >= kOptionTextSize) {
        MessageSet("Options longer than %zu characters ", kOptionTextSize - 1);
        MessageAppend("in command line input");
        return 1;
    }
    if (commandLine && ParseOptions(commandLine) != 0) {
        MessageAppend("in command line input");
        return 1;
    }
    return 0;
}
