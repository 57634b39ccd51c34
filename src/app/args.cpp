// Splitting the command line into options, paths and the print requests.
#include "app/args.h"

#include <cstring>

namespace {

constexpr char kCwdFile[] = "--cwd-file";

bool Is(const char* arg, const char* a, const char* b) { return std::strcmp(arg, a) == 0 || std::strcmp(arg, b) == 0; }

// "/usr/shre" under "usr": the first path component after the leading "/".
std::string FirstComponent(const char* arg) {
    const char* start = arg + 1;
    const char* end = std::strchr(start, '/');
    return end ? std::string(start, end) : std::string(start);
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv, ArgPathLookup lookup, RootEntryLookup rootEntry) {
    CommandLine line;
    std::vector<ArgPath> kinds;
    bool optionsOpen = true;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (optionsOpen) {
            if (std::strcmp(arg, "--") == 0) {
                optionsOpen = false;
                continue;
            }
            if (Is(arg, "-h", "--help")) {
                line.help = true;
                continue;
            }
            if (Is(arg, "-V", "--version")) {
                line.version = true;
                continue;
            }
            if (std::strncmp(arg, kCwdFile, sizeof kCwdFile - 1) == 0 && arg[sizeof kCwdFile - 1] == '=') {
                line.cwdFile = arg + sizeof kCwdFile;
                continue;
            }
            if (std::strcmp(arg, kCwdFile) == 0 && i + 1 < argc) {
                line.cwdFile = argv[++i];
                continue;
            }
        }
        std::string kalvo;
        const ArgPath kind = lookup(arg, &kalvo);
        if (optionsOpen && kind == ArgPath::None) {
            if (arg[0] == '/' && rootEntry(FirstComponent(arg))) {
                if (line.missingPath.empty()) line.missingPath = arg;
                continue;
            }
            if (arg[0] == '/') {
                // Options after a path are not used, as ever: they only warn.
                if (line.specs.empty()) {
                    line.optionText += arg;
                } else {
                    line.leftOver = true;
                }
                continue;
            }
            if (arg[0] == '-' && arg[1] != '\0') {
                if (line.unknownOption.empty()) line.unknownOption = arg;
                continue;
            }
        }
        line.specs.push_back(kalvo);
        kinds.push_back(kind);
    }
    if (line.specs.size() > 1) {
        // A name that does not exist may still be meant as one of the files:
        // it is reported when its turn comes and the list goes on.
        bool allFiles = true;
        for (ArgPath k : kinds) allFiles = allFiles && (k == ArgPath::File || k == ArgPath::None);
        if (!allFiles) {
            line.specs.resize(1);
            line.leftOver = true;
        }
    }
    return line;
}
