// A temporary directory tree for tests: directories, files of given content
// or size (sparse, no disk used), stamps, modes and symbolic links, removed
// with everything in it (never following a link) when it goes out of scope.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

struct FixtureTree {
    // Made under base, or under $TMPDIR (else /tmp) when base is empty.
    explicit FixtureTree(const std::string& base = "");
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    std::string root;  // host path of the tree's top directory

    // Paths of rel ("a/b.txt", "" for the top): on the host, and in KALVO's
    // form through the current drive table.
    std::string Host(const std::string& rel) const;
    std::string Kalvo(const std::string& rel) const;

    // Each creates rel (and missing parents); mtime 0 leaves the stamp as made.
    void Dir(const std::string& rel, time_t mtime = 0) const;
    void File(const std::string& rel, const std::string& content = "", time_t mtime = 0) const;
    void Sized(const std::string& rel, off_t size, time_t mtime = 0) const;
    // content written with every 4 KiB page of NULs left as a hole; false
    // when a write failed.
    bool Sparse(const std::string& rel, const std::string& content) const;
    void Link(const std::string& rel, const std::string& target) const;
    void Mode(const std::string& rel, mode_t mode) const;
    void Stamp(const std::string& rel, time_t mtime, time_t atime = 0) const;

    bool Exists(const std::string& rel) const;  // lstat: a broken link exists
    std::string Read(const std::string& rel) const;
    // Every entry below rel, sorted, one line each: "path" for a file with
    // its size, "path/" for a directory, "path -> target" for a link.
    std::vector<std::string> List(const std::string& rel = "") const;
};

// Local time of a calendar date (for stamps).
time_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
