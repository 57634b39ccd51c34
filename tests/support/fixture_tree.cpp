// A temporary directory tree for tests; see fixture_tree.h.
#include "support/fixture_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/drives.h"

namespace {

// Makes a directory for each prefix that ends before a '/', starting at index 1 to pass over the
// leading one. "/tmp/t/a/b.txt" gives /tmp, /tmp/t and /tmp/t/a; the last name is left to the
// caller. Results are ignored because most prefixes exist already, and a real failure shows when
// the caller creates its entry.
void MakeParents(const std::string& path) {
    for (size_t i = 1; (i = path.find('/', i)) != std::string::npos; ++i)
        mkdir(path.substr(0, i).c_str(), 0755);
}

void SetStamp(const std::string& path, time_t mtime, time_t atime) {
    // An mtime of 0 leaves both stamps alone, even when an atime is given.
    if (mtime == 0) return;
    // utimensat takes the access time first and the modification time second. Without an atime of
    // its own the entry gets mtime for both.
    struct timespec t[2] = {{atime ? atime : mtime, 0}, {mtime, 0}};
    // With AT_SYMLINK_NOFOLLOW a link is stamped itself, not its target.
    if (utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW) != 0)
        ADD_FAILURE() << "utimensat " << path << ": " << strerror(errno);
}

void RemoveAll(const std::string& path) {
    struct stat st;
    // lstat, not stat: a link to a directory must be unlinked below, never entered, or files
    // outside the tree would be deleted.
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        // A test may have taken the directory's permissions away with Mode; without them its
        // entries could be neither read nor removed.
        chmod(path.c_str(), 0700);
        if (DIR* d = opendir(path.c_str())) {
            // The names are collected and the directory closed before anything is deleted, so
            // readdir never walks a directory that is changing, and deep trees do not hold one
            // open handle per level.
            std::vector<std::string> names;
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
            closedir(d);
            for (const auto& n : names) RemoveAll(path + "/" + n);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// Appends lines in the order readdir gives; List sorts them. host is the path to open and rel the
// prefix for the lines. A directory that cannot be opened adds nothing below its own line.
void ListInto(const std::string& host, const std::string& rel, std::vector<std::string>* out) {
    DIR* d = opendir(host.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
    closedir(d);
    for (const auto& n : names) {
        std::string h = host + "/" + n, r = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        if (lstat(h.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            out->push_back(r + "/");
            ListInto(h, r, out);
        } else if (S_ISLNK(st.st_mode)) {
            char buf[4096];
            ssize_t len = readlink(h.c_str(), buf, sizeof buf - 1);
            // readlink writes no terminator, so the length it returned sets the string's end. A
            // failure gives an empty target.
            out->push_back(r + " -> " + std::string(buf, len > 0 ? static_cast<size_t>(len) : 0));
        } else {
            out->push_back(r + " " + std::to_string(st.st_size));
        }
    }
}

}  // namespace

FixtureTree::FixtureTree(const std::string& base) {
    std::string dir = base;
    if (dir.empty()) {
        const char* tmp = getenv("TMPDIR");
        dir = tmp && *tmp ? tmp : "/tmp";
    }
    std::string templ = dir + "/kalvo-test-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so it needs a writable buffer with a
    // terminator, which the copied characters do not include.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) ADD_FAILURE() << "mkdtemp " << templ << ": " << strerror(errno);
    root = buf.data();
}

FixtureTree::~FixtureTree() { RemoveAll(root); }

std::string FixtureTree::Host(const std::string& rel) const { return rel.empty() ? root : root + "/" + rel; }

std::string FixtureTree::Kalvo(const std::string& rel) const { return HostToKalvo(Host(rel)); }

void FixtureTree::Dir(const std::string& rel, time_t mtime) const {
    std::string p = Host(rel);
    MakeParents(p);
    // A directory that already exists is accepted, so Dir can also be called to stamp one that was
    // made as a parent.
    if (mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) ADD_FAILURE() << "mkdir " << p << ": " << strerror(errno);
    // Adding or removing an entry later changes the directory's mtime again, so a directory is
    // stamped after it has been filled.
    SetStamp(p, mtime, 0);
}

void FixtureTree::File(const std::string& rel, const std::string& content, time_t mtime) const {
    std::string p = Host(rel);
    MakeParents(p);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << content;
    // Closing first writes out what is buffered, so the check sees late write errors and no write
    // comes after the stamp.
    f.close();
    if (!f) ADD_FAILURE() << "write " << p;
    SetStamp(p, mtime, 0);
}

void FixtureTree::Sized(const std::string& rel, off_t size, time_t mtime) const {
    File(rel);
    // Extending an empty file writes no data. The stamp comes last because truncate changes the
    // mtime.
    if (truncate(Host(rel).c_str(), size) != 0) ADD_FAILURE() << "truncate " << rel << ": " << strerror(errno);
    SetStamp(Host(rel), mtime, 0);
}

// Goes through content page by page: 10000 bytes make pages at 0, 4096 and 8192, the last one 1808
// bytes long.
bool FixtureTree::Sparse(const std::string& rel, const std::string& content) const {
    constexpr size_t kPage = 4096;
    File(rel, "");
    const int fd = open(Host(rel).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool written = true;
    for (size_t at = 0; at < content.size(); at += kPage) {
        const size_t n = std::min(kPage, content.size() - at);
        const char* page = content.data() + at;
        if (std::all_of(page, page + n, [](char b) { return b == '\0'; })) continue;  // a hole
        // A short write counts as a failure, and after the first failure no further page is
        // written.
        written = written && pwrite(fd, content.data() + at, n, static_cast<off_t>(at)) == static_cast<ssize_t>(n);
    }
    // Sets the full length, which a hole at the end would otherwise leave short.
    written = written && ftruncate(fd, static_cast<off_t>(content.size())) == 0;
    close(fd);
    return written;
}

// The target is stored as given and need not exist, so this also makes broken links.
void FixtureTree::Link(const std::string& rel, const std::string& target) const {
    std::string p = Host(rel);
    MakeParents(p);
    if (symlink(target.c_str(), p.c_str()) != 0) ADD_FAILURE() << "symlink " << p << ": " << strerror(errno);
}

void FixtureTree::Mode(const std::string& rel, mode_t mode) const {
    if (chmod(Host(rel).c_str(), mode) != 0) ADD_FAILURE() << "chmod " << rel << ": " << strerror(errno);
}

void FixtureTree::Stamp(const std::string& rel, time_t mtime, time_t atime) const { SetStamp(Host(rel), mtime, atime); }

bool FixtureTree::Exists(const std::string& rel) const {
    struct stat st;
    return lstat(Host(rel).c_str(), &st) == 0;
}

// A missing file reads as an empty string, just like an empty one; Exists tells them apart.
std::string FixtureTree::Read(const std::string& rel) const {
    std::ifstream f(Host(rel), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> FixtureTree::List(const std::string& rel) const {
    std::vector<std::string> out;
    // The empty prefix makes the lines relative to rel: List("a") shows "b.txt 3", not "a/b.txt
    // 3".
    ListInto(Host(rel), "", &out);
    std::sort(out.begin(), out.end());
    return out;
}

time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    // struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return mktime(&tm);
}
