// Bounded copies, path abbreviations and the base-name/extension split.
#include "dirmodel/pathtext.h"

#include <cstring>

#include "core/celltext.h"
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
    const int cells = TextCells(t);
    // Whole when it fits in whole cells (and the buffer), else "..." and the
    // end that fits in keep cells, starting on a character.
    auto abbreviate = [&](char* out, size_t cap, int whole, int keep) {
        if (cells <= whole && t.size() < cap) {
            CopyText(out, cap, t);
            return;
        }
        size_t start = TailStart(t, keep);
        while (start < t.size() && t.size() - start + 4 > cap) start += NextTextUnit(t.substr(start), false).bytes;
        out[0] = out[1] = out[2] = '.';
        CopyText(out + 3, cap - 3, t.substr(start));
    };
    if (shortOut) abbreviate(shortOut, kShortPathSize, 18, 16);
    if (longOut) abbreviate(longOut, kLongPathSize, 50, 48);
}

void SplitExt(const char* name, char* base, char* ext, char* extNoDot, bool currentEntry) {
    std::string_view n = name ? name : "";
    size_t dot = n.rfind('.');
    if (dot == std::string_view::npos || (currentEntry && dot == 0)) dot = n.size();
    if (base) CopyText(base, kPathSize, n.substr(0, dot));
    if (ext) CopyText(ext, kPathSize, n.substr(dot));
    if (extNoDot) CopyText(extNoDot, kPathSize, dot < n.size() ? n.substr(dot + 1) : "");
}
