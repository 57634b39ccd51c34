// The argument split of the command line.
#include "app/args.h"

#include <cstring>

namespace {

bool Append(const ArgBuffer& b, const char* arg) {
    const size_t have = std::strlen(b.text);
    const size_t add = std::strlen(arg);
    if (have + add + 1 > b.size) return false;
    std::memcpy(b.text + have, arg, add + 1);
    return true;
}

}  // namespace

int SplitArguments(int argc, const char* const* argv, ArgBuffer* buffers, int count, int* tooLong) {
    for (int i = 0; i < count; ++i) {
        if (buffers[i].text && buffers[i].size) buffers[i].text[0] = '\0';
    }
    int arg = 1;
    int dest = 0;
    int result = ArgsOk;
    auto fail = [&](int which) {
        buffers[which].text[0] = '\0';
        if (tooLong) *tooLong = which;
        result = ArgsTooLong;
    };
    if (arg < argc && argv[arg][0] == '/') {
        // The option text: every leading "/" argument.
        if (buffers[0].text) {
            while (arg < argc && argv[arg][0] == '/') {
                if (result == ArgsOk && !Append(buffers[0], argv[arg])) fail(0);
                ++arg;
            }
        } else {
            while (arg < argc && argv[arg][0] == '/') ++arg;
        }
        dest = 1;
    } else {
        dest = 1;  // no options: the first argument is the file specification
    }
    for (; dest < count && arg < argc; ++dest) {
        if (!buffers[dest].text) continue;
        if (std::strlen(argv[arg]) + 1 > buffers[dest].size) {
            if (result == ArgsOk) fail(dest);
        } else {
            std::strcpy(buffers[dest].text, argv[arg]);
        }
        ++arg;
    }
    if (result == ArgsOk && arg < argc) result = ArgsLeftOver;
    return result;
}
