// Directory searches: DosFindFirst, DosFindNext and DosFindClose over
// readdir, one record per call, in the file system's own order.
//
// "." and ".." come first in every directory except a drive's root, where
// neither is returned. Hidden and system entries are returned only when the
// mask asks for them, directories only with FILE_DIRECTORY. Matching of the
// last component is case-sensitive: "*" and "*.*" match every name, "?" one
// character, "*" any run; a pattern ending in "." also matches the name
// without the dot and no extension (README. finds README), one ending in ".*"
// also matches names without a dot. A pattern without wildcards is looked up
// directly.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/files_internal.h"

namespace {

struct Search {
    DIR* dir = nullptr;
    std::string hostBuf;  // host directory + "/"; each entry name is appended for getxattr
    size_t dirLen = 0;
    std::string pattern;
    uint32_t attr = 0;
    int phase = 0;  // 0: ".", 1: "..", 2: readdir, 3: done
    bool literal = false;
    bool xattrOff = false;
    ~Search() {
        if (dir) closedir(dir);
    }
};

std::mutex g_findMutex;
std::map<HDIR, std::unique_ptr<Search>> g_searches;
HDIR g_nextHandle = 2;

bool HasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// '?' is one character, '*' any run; iterative with one backtrack point.
bool Glob(const char* p, size_t pn, const char* s, size_t sn) {
    size_t pi = 0, si = 0, starP = std::string::npos, starS = 0;
    while (si < sn) {
        if (pi < pn && (p[pi] == '?' || p[pi] == s[si])) {
            ++pi, ++si;
        } else if (pi < pn && p[pi] == '*') {
            starP = pi++;
            starS = si;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < pn && p[pi] == '*') ++pi;
    return pi == pn;
}

bool Matches(const std::string& pat, const char* name, size_t nlen) {
    size_t pn = pat.size();
    if (pat == "*" || pat == "*.*") return true;
    if (Glob(pat.data(), pn, name, nlen)) return true;
    bool noDot = memchr(name, '.', nlen) == nullptr;
    if (noDot && pn >= 2 && pat[pn - 2] == '.' && pat[pn - 1] == '*')
        return Glob(pat.data(), pn - 2, name, nlen);
    if (noDot && pn >= 1 && pat[pn - 1] == '.') return Glob(pat.data(), pn - 1, name, nlen);
    return false;
}

void CopyName(FILEFINDBUF3* buf, const char* name, size_t nlen) {
    if (nlen > 255) nlen = 255;
    memcpy(buf->achName, name, nlen);
    buf->achName[nlen] = '\0';
    buf->cchName = static_cast<uint8_t>(nlen);
}

void FillFind(const struct stat& st, uint32_t attr, FILEFINDBUF3* buf) {
    FILESTATUS3 fs;
    fsimpl::FillStatus(st, &fs);
    buf->oNextEntryOffset = 0;
    buf->fdateCreation = fs.fdateCreation;
    buf->ftimeCreation = fs.ftimeCreation;
    buf->fdateLastAccess = fs.fdateLastAccess;
    buf->ftimeLastAccess = fs.ftimeLastAccess;
    buf->fdateLastWrite = fs.fdateLastWrite;
    buf->ftimeLastWrite = fs.ftimeLastWrite;
    buf->cbFile = fs.cbFile;
    buf->cbFileAlloc = fs.cbFileAlloc;
    buf->attrFile = attr;
}

bool Excluded(uint32_t entryAttr, uint32_t mask) {
    if ((entryAttr & FILE_DIRECTORY) && !(mask & FILE_DIRECTORY)) return true;
    if ((entryAttr & FILE_HIDDEN) && !(mask & FILE_HIDDEN)) return true;
    if ((entryAttr & FILE_SYSTEM) && !(mask & FILE_SYSTEM)) return true;
    return false;
}

// Builds the record of one entry of the search's directory. False when the
// entry vanished or the mask excludes it.
bool EntryRecord(Search& s, const char* name, size_t nlen, unsigned char dtype,
                 FILEFINDBUF3* buf) {
    int dfd = dirfd(s.dir);
    struct stat st;
    bool broken = false;
    if (dtype == DT_LNK || dtype == DT_UNKNOWN) {
        if (fstatat(dfd, name, &st, 0) != 0) {
            if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
            broken = true;
        }
    } else if (fstatat(dfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (S_ISDIR(st.st_mode) && !(s.attr & FILE_DIRECTORY)) return false;
    uint32_t dosBits = 0;
    if (!broken && !s.xattrOff) {
        s.hostBuf.resize(s.dirLen);
        s.hostBuf.append(name, nlen);
        dosBits = fsimpl::ReadDosAttrib(s.hostBuf.c_str(), &s.xattrOff);
    }
    uint32_t attr = fsimpl::AttributeWord(st, name, dosBits);
    if (Excluded(attr, s.attr)) return false;
    FillFind(st, attr, buf);
    CopyName(buf, name, nlen);
    return true;
}

bool DotRecord(Search& s, const char* name, FILEFINDBUF3* buf) {
    if (!(s.attr & FILE_DIRECTORY) || !Matches(s.pattern, name, strlen(name))) return false;
    struct stat st;
    if (fstatat(dirfd(s.dir), name, &st, 0) != 0) return false;
    FillFind(st, fsimpl::AttributeWord(st, name, 0), buf);
    CopyName(buf, name, strlen(name));
    return true;
}

APIRET NextRecord(Search& s, FILEFINDBUF3* buf) {
    while (s.phase < 2) {
        const char* dot = s.phase == 0 ? "." : "..";
        ++s.phase;
        if (DotRecord(s, dot, buf)) return NO_ERROR;
    }
    if (s.phase == 3) return ERROR_NO_MORE_FILES;
    if (s.literal) {
        s.phase = 3;
        const std::string& n = s.pattern;
        if (n == "." || n == "..") return ERROR_NO_MORE_FILES;  // handled by the dot phases
        return EntryRecord(s, n.c_str(), n.size(), DT_UNKNOWN, buf) ? NO_ERROR
                                                                     : ERROR_NO_MORE_FILES;
    }
    for (;;) {
        errno = 0;
        struct dirent* d = readdir(s.dir);
        if (!d) {
            s.phase = 3;
            return errno ? ErrnoToRc(errno) : ERROR_NO_MORE_FILES;
        }
        const char* name = d->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        size_t nlen = strlen(name);
        if (!Matches(s.pattern, name, nlen)) continue;
        if (EntryRecord(s, name, nlen, d->d_type, buf)) return NO_ERROR;
    }
}

// Splits a pattern into its directory (made absolute) and last component.
APIRET OpenSearch(const char* pattern, uint32_t attr, Search* s) {
    std::string p = pattern;
    size_t sep = p.find_last_of("\\/");
    std::string dirPart, name;
    if (sep != std::string::npos) {
        dirPart = p.substr(0, sep + 1);
        name = p.substr(sep + 1);
    } else if (p.size() >= 2 && p[1] == ':') {
        dirPart = p.substr(0, 2);
        name = p.substr(2);
    } else {
        name = p;
    }
    if (dirPart.empty()) dirPart = ".";
    std::string kalvoDir, hostDir;
    if (!KalvoAbsolute(dirPart, &kalvoDir) || !KalvoToHost(kalvoDir, &hostDir))
        return ERROR_INVALID_DRIVE;
    if (name.empty()) return ERROR_NO_MORE_FILES;
    int fd = open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoToRc(errno);
    s->dir = fdopendir(fd);
    if (!s->dir) {
        int err = errno;
        close(fd);
        return ErrnoToRc(err);
    }
    s->hostBuf.reserve(hostDir.size() + 258);
    s->hostBuf = hostDir;
    if (s->hostBuf.back() != '/') s->hostBuf += '/';
    s->dirLen = s->hostBuf.size();
    s->pattern = name;
    s->attr = attr;
    bool atRoot = kalvoDir.size() == 3;  // "X:\"
    s->phase = atRoot ? 2 : 0;
    s->literal = !HasWildcard(name) && name.back() != '.';
    if (name == "." || name == "..") s->literal = true;
    return NO_ERROR;
}

}  // namespace

// bufLength is not checked: the record is a FILEFINDBUF3 whatever length the
// caller names (callers pass OS/2's record lengths, which are shorter).
APIRET DosFindFirst(const char* pattern, HDIR* phdir, uint32_t attr, FILEFINDBUF3* buf,
                    uint32_t /*bufLength*/, uint32_t* count, uint32_t level) {
    if (!pattern || !phdir || !buf || !count) return ERROR_INVALID_PARAMETER;
    *count = 0;
    if (level != FIL_STANDARD) return ERROR_INVALID_PARAMETER;
    if (*phdir != HDIR_SYSTEM && *phdir != HDIR_CREATE) return ERROR_INVALID_HANDLE;
    std::lock_guard<std::mutex> lock(g_findMutex);
    if (*phdir == HDIR_SYSTEM) g_searches.erase(HDIR_SYSTEM);
    auto s = std::make_unique<Search>();
    APIRET rc = OpenSearch(pattern, attr, s.get());
    if (rc == NO_ERROR) rc = NextRecord(*s, buf);
    if (rc != NO_ERROR) return rc;
    HDIR h = HDIR_SYSTEM;
    if (*phdir == HDIR_CREATE) {
        while (g_searches.count(g_nextHandle) || g_nextHandle == HDIR_SYSTEM ||
               g_nextHandle == HDIR_CREATE || g_nextHandle == 0)
            ++g_nextHandle;
        h = g_nextHandle++;
    }
    g_searches[h] = std::move(s);
    *phdir = h;
    *count = 1;
    return NO_ERROR;
}

APIRET DosFindNext(HDIR hdir, FILEFINDBUF3* buf, uint32_t /*bufLength*/, uint32_t* count) {
    if (!buf || !count) return ERROR_INVALID_PARAMETER;
    *count = 0;
    std::lock_guard<std::mutex> lock(g_findMutex);
    auto it = g_searches.find(hdir);
    if (it == g_searches.end()) return ERROR_INVALID_HANDLE;
    APIRET rc = NextRecord(*it->second, buf);
    if (rc == NO_ERROR) *count = 1;
    return rc;
}

APIRET DosFindClose(HDIR hdir) {
    std::lock_guard<std::mutex> lock(g_findMutex);
    return g_searches.erase(hdir) ? NO_ERROR : ERROR_INVALID_HANDLE;
}
