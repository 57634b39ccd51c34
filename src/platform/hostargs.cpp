// Looking command-line arguments up on the host.
#include "platform/hostargs.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/drives.h"

namespace {

// Classifies an argument by asking the host what it names, then gives back its KALVO form.
// LookUpArgument takes the KALVO or the host branch as IsKalvoForm decides, and both rely on
// KindOf, which follows symbolic links first. No state is kept, so an answer holds only for the
// moment of the call.
ArgPath KindOf(const std::string& host) {
    struct stat st {};
    if (stat(host.c_str(), &st) != 0) {
        // A dangling symbolic link still names something.
        if (lstat(host.c_str(), &st) != 0) return ArgPath::None;
        return ArgPath::File;
    }
    return S_ISDIR(st.st_mode) ? ArgPath::Directory : ArgPath::File;
}

bool IsKalvoForm(const char* arg) {
    return std::strchr(arg, '\\') != nullptr ||
           (std::isalpha(static_cast<unsigned char>(arg[0])) && arg[1] == ':');
}

}  // namespace

bool RootHasEntry(const std::string& name) {
    // "." and ".." would resolve to the root itself and wrongly count as entries.
    if (name.empty() || name == "." || name == "..") return false;
    struct stat st {};
    return lstat(("/" + name).c_str(), &st) == 0;
}

std::string HostPathProblem(const char* path) {
    struct stat st {};
    // After a successful stat errno holds no reason, so the ENOENT text stands in.
    if (stat(path, &st) == 0) return std::strerror(ENOENT);
    return std::strerror(errno);
}

ArgPath LookUpArgument(const char* arg, std::string* kalvo) {
    *kalvo = arg;
    if (!*arg) return ArgPath::None;
    if (IsKalvoForm(arg)) {
        std::string host, absolute;
        if (!KalvoToHost(arg, &host) || !KalvoAbsolute(arg, &absolute)) return ArgPath::None;
        const ArgPath kind = KindOf(host);
        if (kind != ArgPath::None) *kalvo = absolute;
        return kind;
    }
    const std::string host = arg;
    ArgPath kind = KindOf(host);
    if (kind == ArgPath::None) {
        const size_t slash = host.find_last_of('/');
        const std::string last = slash == std::string::npos ? host : host.substr(slash + 1);
        const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
        if (last.find_first_of("*?") != std::string::npos && KindOf(dir) == ArgPath::Directory) {
            kind = ArgPath::Pattern;
        }
    }
    if (kind != ArgPath::None || host.find('/') != std::string::npos) *kalvo = HostToKalvo(host);
    return kind;
}
