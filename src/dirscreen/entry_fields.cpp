// Field texts of a listing entry.
#include "dirscreen/entry_fields.h"

#include <cstdio>
#include <cstring>

#include "dirmodel/dirlist.h"

unsigned ShownYear(unsigned storedYear) {
    // The stored field counts from 1900 modulo 128; undoing that gives the
    // true year, so 2028 (stored 0) shows 28, not 00.
    const unsigned sinceDos = (storedYear + 48) % 128;
    return (1980 + sinceDos) % 100;
}

void SizeText(uint64_t bytes, char* out, size_t size) {
    // Six characters at most, so that the blank in front of the size keeps
    // it apart from the field before it in the 7-cell column.
    if (bytes <= 999999) {
        std::snprintf(out, size, "%llu", static_cast<unsigned long long>(bytes));
        return;
    }
    static const char kUnits[] = "KMGTPE";
    uint64_t value = bytes;
    for (const char* unit = kUnits; *unit; ++unit) {
        value /= 1024;
        if (value <= 99999 || unit[1] == '\0') {
            std::snprintf(out, size, "%llu%c", static_cast<unsigned long long>(value), *unit);
            return;
        }
    }
}

void DateText(FDATE date, bool dashes, char* out, size_t size) {
    const unsigned month = date.month, day = date.day, year = ShownYear(date.year);
    if (dashes)
        std::snprintf(out, size, "%2u-%02u-%02u", month, day, year);
    else
        std::snprintf(out, size, "%2u%02u%02u", month, day, year);
}

void TimeText(FTIME time, char* out, size_t size) {
    const unsigned hours = time.hours;
    const unsigned hour12 = hours % 12 == 0 ? 12 : hours % 12;
    std::snprintf(out, size, " %2u:%02u%c", hour12, static_cast<unsigned>(time.minutes), hours < 12 ? 'a' : 'p');
}

void AttrText(uint32_t attr, char* out, size_t size) {
    std::snprintf(out, size, "  %c%c%c%c", (attr & FILE_ARCHIVED) ? 'A' : '_', (attr & FILE_SYSTEM) ? 'S' : '_',
                  (attr & FILE_HIDDEN) ? 'H' : '_', (attr & FILE_READONLY) ? 'R' : '_');
}

void HumanSizeText(uint64_t bytes, char* out, size_t size) {
    if (bytes < 1024) {
        std::snprintf(out, size, "%llu", static_cast<unsigned long long>(bytes));
        return;
    }
    static const char kUnits[] = "KMGTPE";
    uint64_t unit = 1;
    for (const char* u = kUnits; *u; ++u) {
        unit *= 1024;
        // Rounded up, in two parts so that nothing overflows: the remainder
        // times ten stays below 2^64 for every unit up to E.
        const uint64_t rest = bytes % unit;
        const uint64_t tenths = bytes / unit * 10 + (rest * 10 + unit - 1) / unit;
        if (tenths < 100) {
            std::snprintf(out, size, "%u.%u%c", static_cast<unsigned>(tenths / 10), static_cast<unsigned>(tenths % 10),
                          *u);
            return;
        }
        const uint64_t whole = bytes / unit + (rest != 0);
        if (whole < 1024 || u[1] == '\0') {
            std::snprintf(out, size, "%llu%c", static_cast<unsigned long long>(whole), *u);
            return;
        }
    }
}

void LongIsoText(FDATE date, FTIME time, char* out, size_t size) {
    const unsigned year = 1980 + (date.year + 48u) % 128;
    std::snprintf(out, size, "%04u-%02u-%02u %02u:%02u", year, static_cast<unsigned>(date.month),
                  static_cast<unsigned>(date.day), static_cast<unsigned>(time.hours),
                  static_cast<unsigned>(time.minutes));
}

void ShortNameParts(const char* name, std::string_view* base, std::string_view* ext) {
    const std::string_view n(name);
    size_t dot = n.rfind('.');
    if (!n.empty() && n[0] == '.') dot = std::string_view::npos;
    *base = n.substr(0, dot);
    *ext = dot == std::string_view::npos ? std::string_view() : n.substr(dot + 1);
}

bool IsParentEntry(const DirEntry* e) { return std::strcmp(e->name, "..") == 0; }
