// Splitting the command line into the option text and the file specification.
#pragma once

#include <cstddef>

struct ArgBuffer {
    char* text;
    size_t size;  // bytes, terminator included
};

enum : int { ArgsOk = 0, ArgsLeftOver = 1, ArgsTooLong = 2 };

// Fills the buffers in order: the first takes every leading argument that
// begins with "/" joined without separators (it stays empty when the first
// argument does not begin with "/"), each later one takes one argument.
// A null buffer is skipped. Returns ArgsLeftOver when arguments remained, or
// ArgsTooLong (with *tooLong the index of the buffer) when one did not fit:
// that buffer is then left empty, never written past.
int SplitArguments(int argc, const char* const* argv, ArgBuffer* buffers, int count, int* tooLong);
