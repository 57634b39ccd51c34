// Expanding a leading "~" of a typed path.
#include "dirmodel/homepath.h"

#include <cstring>

#include "platform/drives.h"

// Replaces a leading "~" by text work alone; ExpandHomeIn calls ExpandHome and writes back only a
// changed result that fits with its terminator.
std::string ExpandHome(const std::string& typed) {
    if (typed.empty() || typed[0] != '~') return typed;
    if (typed.size() > 1 && typed[1] != '/' && typed[1] != '\\') return typed;
    const std::string home = HomeKalvoPath();
    if (home.empty()) return typed;
    if (typed.size() <= 2) return home;  // "~" or "~/"
    const bool atRoot = home.back() == '\\';
    return home + (atRoot ? "" : "\\") + typed.substr(2);
}

bool ExpandHomeIn(char* text, size_t cap) {
    const std::string expanded = ExpandHome(text);
    if (expanded == text || expanded.size() >= cap) return false;
    std::memcpy(text, expanded.c_str(), expanded.size() + 1);
    return true;
}
