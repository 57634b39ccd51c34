// Host-side path helpers of the file-system services: KALVO name to host
// name, parents, canonical forms for the "into itself" checks.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"

namespace fsimpl {

// Turns KALVO names into host names and compares host paths as text. HostPathOf converts, and
// ActionHostPath adds a length limit. Pass both paths through CanonicalPath before IsSameOrInside,
// which compares characters only and resolves neither links nor "..".
APIRET HostPathOf(const char* kalvoPath, std::string* host, std::string* kalvoAbs) {
    if (!kalvoPath) return ERROR_INVALID_PARAMETER;
    if (!KalvoToHost(kalvoPath, host)) return ERROR_INVALID_DRIVE;
    if (kalvoAbs && !KalvoAbsolute(kalvoPath, kalvoAbs)) return ERROR_INVALID_DRIVE;
    return NO_ERROR;
}

APIRET ActionHostPath(const char* kalvoPath, std::string* host, std::string* kalvoAbs) {
    std::string abs;
    APIRET rc = HostPathOf(kalvoPath, host, &abs);
    if (rc != NO_ERROR) return rc;
    // The limit applies to the absolute form, so a short relative name can still fail; *host is
    // already filled by then.
    if (abs.size() > kMaxKalvoPath) return ERROR_FILENAME_EXCED_RANGE;
    if (kalvoAbs) *kalvoAbs = std::move(abs);
    return NO_ERROR;
}

bool EndsInSeparator(const char* path) {
    const size_t n = path ? strlen(path) : 0;
    return n > 0 && (path[n - 1] == '\\' || path[n - 1] == '/');
}

std::string LastComponent(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && (path[end - 1] == '\\' || path[end - 1] == '/')) --end;
    size_t start = end;
    // Stopping after a drive colon makes "C:foo" yield "foo" and "C:\" yield an empty string.
    while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/' && !(start == 2 && path[1] == ':'))
        --start;
    return path.substr(start, end - start);
}

std::string HostParent(const std::string& host) {
    size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

// True for ".profile" and "...", false for ".", ".." and an empty name.
bool IsDotName(const char* name) {
    return name[0] == '.' && name[1] != '\0' && !(name[1] == '.' && name[2] == '\0');
}

bool CanonicalPath(const std::string& host, std::string* out) {
    char buf[PATH_MAX];
    if (realpath(host.c_str(), buf)) {
        *out = buf;
        return true;
    }
    // Only a missing target may go on: its parent is resolved and the last name appended, so one
    // missing level is tolerated, not two.
    if (errno != ENOENT) return false;
    std::string parent = HostParent(host);
    if (!realpath(parent.c_str(), buf)) return false;
    std::string r = buf;
    if (r.back() != '/') r += '/';
    *out = r + LastComponent(host);
    return true;
}

bool IsSameOrInside(const std::string& dir, const std::string& path) {
    // The root already ends in the slash that the last test looks for. That test keeps "/a" from
    // containing "/ab" while accepting "/a/b".
    if (dir == "/") return true;
    if (path.compare(0, dir.size(), dir) != 0) return false;
    return path.size() == dir.size() || path[dir.size()] == '/';
}

}  // namespace fsimpl
