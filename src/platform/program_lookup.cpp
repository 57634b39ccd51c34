// Finding programs: PATH search with OS/2's indifference to case and to the
// .EXE ending, KALVO paths matched component by component, and the Linux
// counterparts of the OS/2 programs that the defaults name.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/drives.h"
#include "platform/programs.h"

namespace {

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The entry of dir whose name equals name ignoring case; empty when none.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
    std::string found;
    DIR* d = opendir(dir.c_str());
    if (!d) return found;
    while (const dirent* e = readdir(d)) {
        if (SameIgnoringCase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// A host path whose components may differ in case from what is on disk.
bool ResolveIgnoringCase(const std::string& path, std::string* out) {
    if (IsProgramFile(path)) {
        *out = path;
        return true;
    }
    std::string built = "/";
    size_t pos = 1;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        const std::string part = path.substr(pos, next - pos);
        pos = next + 1;
        if (part.empty()) continue;
        std::string candidate = built + part;
        struct stat st {};
        if (lstat(candidate.c_str(), &st) != 0) {
            const std::string match = MatchInDirectory(built, part);
            if (match.empty()) return false;
            candidate = built + match;
        }
        built = candidate + (next < path.size() ? "/" : "");
    }
    if (!IsProgramFile(built)) return false;
    *out = built;
    return true;
}

bool SearchPath(const std::string& name, std::string* out) {
    const char* pathEnv = std::getenv("PATH");
    const std::string path = pathEnv && *pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    // As written first, everywhere; only then ignoring case.
    for (int pass = 0; pass < 2; ++pass) {
        size_t pos = 0;
        while (pos <= path.size()) {
            size_t next = path.find(':', pos);
            if (next == std::string::npos) next = path.size();
            std::string dir = path.substr(pos, next - pos);
            pos = next + 1;
            if (dir.empty()) dir = ".";
            std::string candidate = dir + "/" + name;
            if (pass == 1) {
                const std::string match = MatchInDirectory(dir, name);
                if (match.empty()) continue;
                candidate = dir + "/" + match;
            }
            if (IsProgramFile(candidate)) {
                *out = candidate;
                return true;
            }
        }
    }
    return false;
}

std::string StripProgramEnding(const std::string& name) {
    if (name.size() > 4) {
        const std::string end = name.substr(name.size() - 4);
        for (const char* e : {".EXE", ".COM", ".CMD"}) {
            if (SameIgnoringCase(end, e)) return name.substr(0, name.size() - 4);
        }
    }
    return name;
}

struct Counterpart {
    const char* os2;
    const char* linux;
    const char* os2Options;   // the built-in row's options that do not suit the counterpart
    const char* listOptions;  // what the counterpart takes instead; null when they suit
};

const Counterpart kCounterparts[] = {
    {"CMD.EXE", nullptr, nullptr, nullptr},  // the user's shell
    {"EPM.EXE", nullptr, nullptr, nullptr},  // the user's editor
    {"PKUNZIP2.EXE", "unzip", "-vn", "-v"},
    {"TAR.EXE", "tar", nullptr, nullptr},
    {"ARJ2.EXE", "arj", nullptr, nullptr},
    {"LHA2.EXE", "lha", "l /v /o", "l"},
    {"ZOO2.EXE", "zoo", nullptr, nullptr},
    {"ARC2.EXE", "arc", nullptr, nullptr},
};

const Counterpart* CounterpartOf(const std::string& name) {
    for (const Counterpart& c : kCounterparts) {
        if (SameIgnoringCase(name, c.os2)) return &c;
    }
    return nullptr;
}

// A host command from the environment ("emacs -nw"): its program found on
// PATH or as a host path, the rest as leading arguments.
bool FromEnvironment(const char* value, std::string* host, std::vector<std::string>* leadArgs) {
    if (!value || !*value) return false;
    std::vector<std::string> words = SplitWords(value);
    if (words.empty()) return false;
    std::string found;
    if (words[0].find('/') != std::string::npos) {
        if (!IsProgramFile(words[0])) return false;
        found = words[0];
    } else if (!SearchPath(words[0], &found)) {
        return false;
    }
    *host = found;
    leadArgs->assign(words.begin() + 1, words.end());
    return true;
}

}  // namespace

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size()) break;
        size_t end = pos;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        words.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

std::string CounterpartListOptions(const std::string& program, const std::string& options) {
    const Counterpart* c = CounterpartOf(program);
    // Options the user gave or kept are theirs: only the table's own are translated.
    if (!c || !c->listOptions || options != c->os2Options) return std::string();
    return c->listOptions;
}

bool FindProgram(const std::string& name, std::string* host, std::vector<std::string>* leadArgs) {
    leadArgs->clear();
    if (name.empty()) return false;
    if (const Counterpart* c = CounterpartOf(name)) {
        if (std::strcmp(c->os2, "CMD.EXE") == 0) {
            if (FromEnvironment(std::getenv("SHELL"), host, leadArgs)) return true;
            *host = "/bin/sh";
            return IsProgramFile(*host);
        }
        if (std::strcmp(c->os2, "EPM.EXE") == 0) {
            if (FromEnvironment(std::getenv("VISUAL"), host, leadArgs)) return true;
            if (FromEnvironment(std::getenv("EDITOR"), host, leadArgs)) return true;
            return SearchPath("vi", host);
        }
        return SearchPath(c->linux, host);
    }
    if (name.find('/') != std::string::npos) return ResolveIgnoringCase(name, host);
    const bool kalvoPath = name.find('\\') != std::string::npos || (name.size() >= 2 && name[1] == ':');
    if (kalvoPath) {
        std::string hostPath;
        if (!KalvoToHost(name, &hostPath)) return false;
        if (ResolveIgnoringCase(hostPath, host)) return true;
        const std::string stripped = StripProgramEnding(hostPath);
        return stripped != hostPath && ResolveIgnoringCase(stripped, host);
    }
    if (SearchPath(name, host)) return true;
    const std::string stripped = StripProgramEnding(name);
    return stripped != name && SearchPath(stripped, host);
}
