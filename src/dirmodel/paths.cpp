// SplitPath, JoinPath, AbsoluteDir and ResolvePath.
#include "dirmodel/paths.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/messagetext.h"
#include "dirmodel/currentpath.h"
#include "dirmodel/location.h"
#include "dirmodel/pathtext.h"
#include "platform/files.h"

namespace {

// Cuts path text into drive, directory, base name and extension, and puts such parts together
// again. Split, Join and Absolute work on strings; the public functions read null inputs as empty
// and write through Put, which skips null outputs and reports a cut. Split asks the file system
// whether the last name is a directory, so the same text can split differently as the disk
// changes.
struct Parts {
    std::string drive, dir, fname, ext;
};

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool EndsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

// Completes a directory by asking for "." inside it: DOCS is passed as DOCS\. and two empty
// strings as "." alone. On failure both strings stay as they were.
void Absolute(std::string& drive, std::string& dir) {
    std::string t = drive + dir;
    // No backslash after a colon: "C:." is the drive's current directory, while "C:\." would be
    // its root.
    if (!t.empty() && !IsSep(t.back()) && t.back() != ':') t += '\\';
    t += '.';
    char out[kPathSize];
    if (FullPath(t.c_str(), out, sizeof out) != NO_ERROR || strlen(out) < 2) return;
    drive.assign(out, 2);
    dir.assign(out + 2);
}

// C:\DOCS\A.TAR.GZ gives C:, \DOCS, A.TAR and .GZ, unless the whole path is an existing directory.
Parts Split(const char* path, bool makeAbsolute) {
    Parts p;
    std::string rest = path ? path : "";
    if (rest.size() >= 2 && rest[1] == ':' && isalpha(static_cast<unsigned char>(rest[0]))) {
        p.drive = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    size_t sep = rest.find_last_of("\\/");
    size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    p.dir = rest.substr(0, nameStart);
    std::string name = rest.substr(nameStart);
    if (name == "." || name == "..") {
        // A directory reference, not a name ending in "." (which is a pattern).
        p.dir += name;
        name.clear();
    }
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) dot = name.size();
    p.fname = name.substr(0, dot);
    p.ext = name.substr(dot);

    // A name that is an existing directory belongs to dir (C:\DOCS names the
    // directory DOCS); patterns and names ending in "." are never looked up.
    const std::string whole = path ? path : "";
    // A name like .profile is all extension, so both parts count. A true result also means whole
    // is not empty, which back() needs.
    const bool hasName = !p.fname.empty() || !p.ext.empty();
    if (hasName && whole.find_first_of("*?") == std::string::npos && whole.back() != '.') {
        // A failing query is not this call's failure: whatever was pending stays.
        char pending[kMessageSize];
        memcpy(pending, MessageText, kMessageSize);
        const int kind = QueryPathKind(whole.c_str(), nullptr);
        if (kind == PathIsDir) {
            p.dir += p.fname + p.ext;
            p.fname.clear();
            p.ext.clear();
        } else if (kind == PathError) {
            memcpy(MessageText, pending, kMessageSize);
        }
    }
    // Comes after the folding, so that a directory name moved into dir is completed with it.
    if (makeAbsolute) Absolute(p.drive, p.dir);
    if (p.dir.size() > 1 && IsSep(p.dir.back())) p.dir.pop_back();
    return p;
}

std::string Join(std::string drive, std::string dir, const std::string& fname, const std::string& ext,
                 bool makeAbsolute) {
    if (makeAbsolute) Absolute(drive, dir);
    std::string full = drive + dir;
    if (!EndsWith(full, '\\')) full += '\\';
    full += fname;
    full += ext;
    if (full.size() > 3 && EndsWith(full, '\\')) full.pop_back();
    return full;
}

const char* Text(const char* s) { return s ? s : ""; }

bool Put(char* out, size_t cap, const std::string& s) { return out ? CopyText(out, cap, s) : true; }

bool PutParts(const Parts& p, char* drive, char* dir, char* fname, char* ext) {
    bool fit = Put(drive, kDriveSize, p.drive);
    // Put stands before && so that each buffer is written even when an earlier one was cut.
    fit = Put(dir, kPathSize, p.dir) && fit;
    fit = Put(fname, kPathSize, p.fname) && fit;
    return Put(ext, kPathSize, p.ext) && fit;
}

}  // namespace

bool SplitPath(const char* path, bool makeAbsolute, char* drive, char* dir, char* fname, char* ext) {
    return PutParts(Split(path, makeAbsolute), drive, dir, fname, ext);
}

bool JoinPath(const char* drive, const char* dir, const char* fname, const char* ext,
              bool makeAbsolute, char* full) {
    return Put(full, kPathSize, Join(Text(drive), Text(dir), Text(fname), Text(ext), makeAbsolute));
}

bool AbsoluteDir(char* drive, char* dir) {
    std::string d = Text(drive), di = Text(dir);
    Absolute(d, di);
    bool fit = Put(drive, kDriveSize, d);
    return Put(dir, kPathSize, di) && fit;
}

// The completion happens once: in Split when full is given, else in Join, whose result is split
// again so that the parts agree with it. Both results are held in locals before any buffer is
// written, as the buffers are input and output at once.
bool ResolvePath(char* full, char* drive, char* dir, char* fname, char* ext) {
    Parts p;
    std::string f;
    if (*Text(full)) {
        p = Split(full, true);
        f = Join(p.drive, p.dir, p.fname, p.ext, false);
    } else {
        f = Join(Text(drive), Text(dir), Text(fname), Text(ext), true);
        // Already completed as far as possible, so no second completion; the split can still move
        // a directory given as fname into dir.
        p = Split(f.c_str(), false);
    }
    bool fit = PutParts(p, drive, dir, fname, ext);
    return Put(full, kPathSize, f) && fit;
}
