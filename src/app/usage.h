// What -h/--help and -V/--version print: the usage summary from the option
// table, and the version. Both go to standard output with no terminal.
#pragma once

#include <cstddef>
#include <string>

// One option as the summary and the manual page describe it.
struct OptionHelp {
    const char* form;     // "/Dn"
    const char* meaning;  // with its range and default
};

extern const OptionHelp kOptionHelp[];
extern const size_t kOptionHelpCount;

// One environment variable as the summary and the manual page describe it.
struct EnvironmentHelp {
    const char* name;
    const char* meaning;
};

extern const EnvironmentHelp kEnvironmentHelp[];
extern const size_t kEnvironmentHelpCount;

// The text -h and --help print.
std::string UsageText();
// The text -V and --version print.
std::string VersionText();
