// The command line: the option text, the file specification (or several
// files to view in turn), and the requests that print and end at once.
#pragma once

#include <string>
#include <vector>

#include "platform/hostargs.h"

struct CommandLine {
    std::string optionText;          // the leading option arguments, joined without separators
    std::vector<std::string> specs;  // one file specification, or two or more files
    bool leftOver = false;           // arguments were given that are not used
    bool help = false;               // -h or --help
    bool version = false;            // -V or --version
    std::string unknownOption;       // the first "-x" that is neither ours nor an existing path
    std::string cwdFile;             // --cwd-file=FILE: where the last directory is written
    std::string missingPath;         // the first "/..." under an entry of the root that does not exist
};

// Splits the arguments after the program name, left to right. Before "--":
// -h/--help and -V/--version are requests; --cwd-file=FILE (or --cwd-file
// FILE) names the file for the last directory; an argument that names an
// existing path (or a wildcard pattern in an existing directory) is a path
// even when it begins with "/"; any other argument that begins with "/" is
// an option, joined into the option text while no path has come yet and
// left over after one; any other "-x" is an unknown option. After "--" every
// argument is a path. Several paths that all name files or nothing are kept
// in order (viewed in turn, a missing one reported in its turn); otherwise
// the first path is the file specification and the rest are left over.
// lookup tells what an argument names on the host. An argument that begins
// with "/" and whose first component names an entry of the root directory
// (rootEntry says) is a path even when it does not exist: /usr/shre is a
// mistyped path, never options; the first such one is missingPath.
CommandLine ParseCommandLine(int argc, const char* const* argv, ArgPathLookup lookup,
                             RootEntryLookup rootEntry = RootHasEntry);
