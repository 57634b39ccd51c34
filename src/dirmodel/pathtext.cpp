// Bounded copies, path abbreviations and the base-name/extension split.
#include "dirmodel/pathtext.h"

#include <cstring>

#include "dirmodel/currentpath.h"

bool CopyText(char* dst, size_t cap, std::string_view src) {
    if (cap == 0) return src.empty();
    size_t n = src.size() < cap ? src.size() : cap - 1;
    memcpy(dst, src.data(), n);
    dst[n] = '\0';
    return n == src.size();
}

void AbbreviatePath(const char* text, char* shortOut, char* longOut) {
    std::string_view t = text ? text : "";
    auto tail = [&](char* out, size_t cap, size_t keep) {
        std::string_view kept = t.substr(t.size() - keep);
        out[0] = out[1] = out[2] = '.';
        CopyText(out + 3, cap - 3, kept);
    };
    if (shortOut) {
        if (t.size() <= 18)
            CopyText(shortOut, kShortPathSize, t);
        else
            tail(shortOut, kShortPathSize, 16);
    }
    if (longOut) {
        if (t.size() <= 50)
            CopyText(longOut, kLongPathSize, t);
        else
            tail(longOut, kLongPathSize, 48);
    }
}

void SplitExt(const char* name, char* base, char* ext, char* extNoDot, bool currentEntry) {
    std::string_view n = name ? name : "";
    size_t dot = n.rfind('.');
    if (dot == std::string_view::npos || (currentEntry && dot == 0)) dot = n.size();
    if (base) CopyText(base, kPathSize, n.substr(0, dot));
    if (ext) CopyText(ext, kPathSize, n.substr(dot));
    if (extNoDot) CopyText(extNoDot, kPathSize, dot < n.size() ? n.substr(dot + 1) : "");
}
