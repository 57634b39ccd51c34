// The drive table: host roots of the drive letters, the current directory of
// every drive and of the process, and the translation of paths between
// KALVO's form (C:\home\ann) and the host's (/home/ann).
#include "platform/drives.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// Keeps one table of 26 drive slots behind a mutex and translates paths through it in both
// directions. A KALVO path is split into parts, placed on its drive's current directory when
// relative, and joined to the drive's host root; a host path is normalized and given to the drive
// with the longest matching root. The table fills itself from KALVODRIVES on first use unless
// DrivesInit or DrivesReset came earlier. Current directories are only recorded here; changing the
// process's working directory is left to the callers.
struct DriveTable {
    std::string root[26];   // host root, empty when unmapped ("/" for C:)
    std::string alias[26];  // the root with links resolved, when it differs
    std::string cur[26];    // current directory, KALVO form without drive ("\" or "\a\b")
    char current = 'C';
    // Set by ResetLocked, after which Table no longer reads the environment.
    bool ready = false;
};

DriveTable g_drives;
// Not recursive: the public functions that touch the table take it once, and Table and the Locked
// helpers expect it to be held.
std::mutex g_drivesMutex;

bool IsSep(char c) { return c == '\\' || c == '/'; }

// Index 0 to 25 for a letter of either case, -1 for anything else; check it before indexing the
// table.
int Slot(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return -1;
    return letter - 'A';
}

// Splits at either separator, dropping empty parts and "."; ".." removes the
// part before it and stops at the root.
void PushComponents(const std::string& path, size_t from, std::vector<std::string>* parts) {
    size_t i = from;
    while (i < path.size()) {
        while (i < path.size() && IsSep(path[i])) ++i;
        size_t j = i;
        while (j < path.size() && !IsSep(path[j])) ++j;
        if (j > i) {
            std::string part = path.substr(i, j - i);
            if (part == "..") {
                // This can also remove parts that an earlier call pushed: with the current
                // directory \a\b already in the list, "..\x" leaves a, x.
                if (!parts->empty()) parts->pop_back();
            } else if (part != ".") {
                parts->push_back(std::move(part));
            }
        }
        i = j;
    }
}

// Absolute host path with "." and ".." resolved lexically ("/" for the root).
std::string NormalizeHost(const std::string& host) {
    std::string abs = host;
    if (abs.empty() || abs[0] != '/') {
        char buf[PATH_MAX];
        // If the working directory cannot be read, a relative path is taken from the root.
        std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
        abs = cwd + "/" + abs;
    }
    std::vector<std::string> parts;
    for (size_t i = 0; i < abs.size();) {
        while (i < abs.size() && abs[i] == '/') ++i;
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        if (j > i) {
            std::string part = abs.substr(i, j - i);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (part != ".") {
                parts.push_back(std::move(part));
            }
        }
        i = j;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    return out.empty() ? "/" : out;
}

// Length of root as a whole-component prefix of host, or npos.
size_t PrefixLength(const std::string& root, const std::string& host) {
    if (root.empty()) return std::string::npos;
    if (root == "/") return 1;
    if (host.compare(0, root.size(), root) != 0) return std::string::npos;
    // The next character must end the component: /mnt/usb matches /mnt/usb/x but not /mnt/usb2.
    if (host.size() == root.size() || host[root.size()] == '/') return root.size();
    return std::string::npos;
}

// Drive and remainder (host form, no leading slash) of a normalized host path.
void MatchDrive(const DriveTable& t, const std::string& host, int* slot, std::string* rest) {
    *slot = 2;  // C:
    // C: is the fallback with length 1, so only a longer root replaces it. With /mnt on D: and
    // /mnt/usb on E:, /mnt/usb/x matches with 4 and then 8, giving E: and the rest "x".
    size_t best = 1;
    *rest = host.size() > 1 ? host.substr(1) : "";
    for (int i = 0; i < 26; ++i) {
        // The alias is tried too because getcwd reports paths with links resolved, which need not
        // begin with the root as it was configured.
        for (const std::string* r : {&t.root[i], &t.alias[i]}) {
            size_t n = PrefixLength(*r, host);
            if (n == std::string::npos || n <= best) continue;
            best = n;
            *slot = i;
            *rest = host.size() > n + 1 ? host.substr(n + 1) : "";
        }
    }
}

// An empty rest gives "\", so the result has its leading backslash even at the root.
std::string KalvoDirFromHostRest(const std::string& rest) {
    std::string dir = "\\" + rest;
    for (char& c : dir)
        if (c == '/') c = '\\';
    return dir;
}

// Leaves C: as the sole mapped drive, with each current directory at its root.
void ResetLocked(DriveTable& t) {
    for (int i = 0; i < 26; ++i) {
        t.root[i].clear();
        t.alias[i].clear();
        t.cur[i] = "\\";
    }
    t.root[2] = "/";
    t.current = 'C';
    t.ready = true;
}

// Must run after the roots and aliases are filled in, since they decide the drive: started in
// /mnt/usb/x with D: on /mnt/usb, the process begins at D:\x.
void StartDirLocked(DriveTable& t) {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return;  // a removed working directory: stay on C:\ .
    int slot;
    std::string rest;
    MatchDrive(t, NormalizeHost(buf), &slot, &rest);
    t.current = static_cast<char>('A' + slot);
    t.cur[slot] = KalvoDirFromHostRest(rest);
}

// Rebuilds the table from entries such as "D=/mnt/usb;E=~/work"; null counts as empty. A faulty
// entry is skipped and the rest still apply, but the result is then false.
bool InitLocked(DriveTable& t, const char* entries, std::string* error) {
    ResetLocked(t);
    bool ok = true;
    std::string s = entries ? entries : "";
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(';', i);
        if (j == std::string::npos) j = s.size();
        std::string entry = s.substr(i, j - i);
        i = j + 1;
        if (entry.empty()) continue;
        // D=~/usb: the home directory, as the shell would have it.
        if (entry.size() >= 3 && entry[1] == '=' && entry[2] == '~' && (entry.size() == 3 || entry[3] == '/')) {
            // "D=~/usb" with the home /home/ann becomes "D=/home/ann/usb". Without a usable home
            // the "~" stays and the entry is refused below as not absolute.
            const std::string home = HomeHostPath();
            if (!home.empty()) entry = entry.substr(0, 2) + home + entry.substr(3);
        }
        const int slot = entry.size() >= 2 && entry[1] == '=' ? Slot(entry[0]) : -1;
        // What is wrong with the entry, in the words printed at the end.
        const char* fault = nullptr;
        // The length test comes first because the later branches read entry[2].
        if (slot < 0 || entry.size() < 3) {
            fault = "is not LETTER=PATH";
        } else if (slot == 2) {
            fault = "maps C:, which is always /";
        } else if (entry[2] != '/') {
            fault = "names no absolute path";
        } else if (!t.root[slot].empty()) {
            fault = "maps a letter given before";
        }
        if (fault) {
            // Only the first fault is reported; ok is already false for those after it.
            if (ok && error) *error = "KALVODRIVES: \"" + entry + "\" " + fault;
            ok = false;
            continue;
        }
        t.root[slot] = NormalizeHost(entry.substr(2));
        char real[PATH_MAX];
        // realpath fails for a root that does not exist at the moment; the drive stays mapped,
        // just without an alias.
        if (realpath(t.root[slot].c_str(), real) && t.root[slot] != real) t.alias[slot] = real;
    }
    StartDirLocked(t);
    return ok;
}

// Faults in KALVODRIVES are not reported on this route, as no error string is passed.
DriveTable& Table() {
    if (!g_drives.ready) InitLocked(g_drives, getenv("KALVODRIVES"), nullptr);
    return g_drives;
}

// Resolves path to a drive letter and its parts from the root; false for an invalid or unmapped
// drive, so on success the root is not empty.
bool AbsoluteLocked(DriveTable& t, const std::string& path, char* letter,
                    std::vector<std::string>* parts) {
    int slot = Slot(t.current);
    size_t from = 0;
    if (path.size() >= 2 && path[1] == ':') {
        slot = Slot(path[0]);
        if (slot < 0) return false;
        from = 2;
    }
    if (t.root[slot].empty()) return false;
    parts->clear();
    // "D:x" starts from the current directory of D:, "D:\x" from its root. An empty path gives the
    // current directory of the current drive.
    if (from >= path.size() || !IsSep(path[from])) PushComponents(t.cur[slot], 0, parts);
    PushComponents(path, from, parts);
    *letter = static_cast<char>('A' + slot);
    return true;
}

}  // namespace

// Replaces the whole table, so earlier current directories are lost and the current drive is
// chosen anew from the working directory.
bool DrivesInit(const char* kalvoDrives, std::string* error) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    return InitLocked(g_drives, kalvoDrives, error);
}

// Consults neither KALVODRIVES nor the working directory, and keeps a later first use from doing
// so.
void DrivesReset() {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    ResetLocked(g_drives);
}

std::string DriveRoot(char letter) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    int slot = Slot(letter);
    return slot < 0 ? std::string() : Table().root[slot];
}

// Bit 0 stands for A:, so C: alone gives 4.
uint32_t DriveMap() {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    DriveTable& t = Table();
    uint32_t map = 0;
    for (int i = 0; i < 26; ++i)
        if (!t.root[i].empty()) map |= 1u << i;
    return map;
}

char CurrentDriveLetter() {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    return Table().current;
}

// A refused letter leaves the current drive as it was.
bool SetCurrentDriveLetter(char letter) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    DriveTable& t = Table();
    int slot = Slot(letter);
    if (slot < 0 || t.root[slot].empty()) return false;
    t.current = static_cast<char>('A' + slot);
    return true;
}

// Empty for an unmapped drive; otherwise it begins with a backslash, which DosQueryCurrentDir
// strips.
std::string DriveCurrentDir(char letter) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    DriveTable& t = Table();
    int slot = Slot(letter);
    return slot < 0 || t.root[slot].empty() ? std::string() : t.cur[slot];
}

// Stores the directory normalized without checking that it exists. A drive prefix in dir is
// skipped; letter alone picks the slot.
void SetDriveCurrentDir(char letter, const std::string& dir) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    DriveTable& t = Table();
    int slot = Slot(letter);
    if (slot < 0) return;
    std::vector<std::string> parts;
    PushComponents(dir, dir.size() >= 2 && dir[1] == ':' ? 2 : 0, &parts);
    std::string out;
    for (const auto& p : parts) out += "\\" + p;
    t.cur[slot] = out.empty() ? "\\" : out;
}

bool KalvoAbsolute(const std::string& path, std::string* out) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    char letter;
    std::vector<std::string> parts;
    if (!AbsoluteLocked(Table(), path, &letter, &parts)) return false;
    // The root comes out as "C:\", the one form that ends in a backslash; DirScanOpen recognizes
    // it by its length of 3.
    std::string r{letter, ':', '\\'};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) r += '\\';
        r += parts[i];
    }
    *out = std::move(r);
    return true;
}

bool KalvoToHost(const std::string& path, std::string* host) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    DriveTable& t = Table();
    char letter;
    std::vector<std::string> parts;
    if (!AbsoluteLocked(t, path, &letter, &parts)) return false;
    std::string r = t.root[Slot(letter)];
    for (const auto& p : parts) {
        // Avoids a doubled slash on C:, whose root "/" already ends in one.
        if (r.back() != '/') r += '/';
        r += p;
    }
    *host = std::move(r);
    return true;
}

// Takes no lock because InitLocked calls it with the mutex held. A relative HOME counts as none.
std::string HomeHostPath() {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/') return "";
    return home;
}

// HostToKalvo takes the mutex itself, so it must not be held here.
std::string HomeKalvoPath() {
    const std::string home = HomeHostPath();
    return home.empty() ? home : HostToKalvo(home);
}

// Has no failure case, since C: covers whatever no other root matches: /home/ann becomes
// C:\home\ann.
std::string HostToKalvo(const std::string& host) {
    std::lock_guard<std::mutex> lock(g_drivesMutex);
    int slot;
    std::string rest;
    MatchDrive(Table(), NormalizeHost(host), &slot, &rest);
    std::string r{static_cast<char>('A' + slot), ':'};
    return r + KalvoDirFromHostRest(rest);
}
