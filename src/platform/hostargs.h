// Command-line arguments as paths: what one names on the host, and its
// KALVO form (drive letter, backslashes).
#pragma once

#include <string>

enum class ArgPath {
    None,       // names nothing that exists
    File,       // an existing file (anything but a directory)
    Directory,  // an existing directory
    Pattern,    // a wildcard pattern whose directory exists
};

using ArgPathLookup = ArgPath (*)(const char* arg, std::string* kalvo);

// A host path (/etc, ../notes.txt, logs/*.log) or, when it holds a
// backslash or begins with a drive ("C:"), a KALVO path. *kalvo receives the
// KALVO form, absolute where the argument exists; otherwise a host path with
// a "/" is converted as it stands and anything else is kept as given.
ArgPath LookUpArgument(const char* arg, std::string* kalvo);

using RootEntryLookup = bool (*)(const std::string& name);
// Whether the root directory holds an entry of this name (of any kind).
bool RootHasEntry(const std::string& name);
// Why a host path cannot be reached, in the system's words ("No such file
// or directory").
std::string HostPathProblem(const char* path);
