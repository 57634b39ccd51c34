// The option grammar: "/", a letter or digit, and the option's value, with
// nothing between options; parsing stops at the first invalid one.
#include "app/options.h"

#include <cstdint>
#include <cstring>

#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "fileops/archive_tools.h"
#include "platform/os2types.h"
#include "screen/videomode.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A value runs to the next "/" or the end of the text.
const char* ValueEnd(const char* p) {
    while (*p && *p != '/') ++p;
    return p;
}

// [p, end) read as a decimal number: blanks and a sign in front, digits up
// to the first non-digit, no digits reads as 0. Long runs of digits stay far
// above every option's range instead of overflowing.
long long ReadNumber(const char* p, const char* end) {
    while (p < end && IsSpace(*p)) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    long long value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (value < 1000000000LL) value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

bool Refuse(const char* message) {
    MessageSet("%s", message);
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char u = Upper(c);
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Each option reads its value from *p and leaves *p on the character after
// it; false means the message is already in MessageText.

void Switch(RunBit bit, const char** p) {
    if (**p == '+' || **p == '-') {
        PutBit(bit, **p == '+');
        ++*p;
    } else {
        SetBit(bit);
    }
}

// A switch kept in Settings rather than in RunState.
void SettingSwitch(bool* field, const char** p) {
    *field = **p != '-';
    if (**p == '+' || **p == '-') ++*p;
}

bool Color(uint8_t* field, const char* message, const char** p) {
    const char* v = *p;
    const int high = HexDigit(v[0]);
    if (high < 0) return Refuse(message);
    const int low = HexDigit(v[1]);  // v[1] exists: v[0] was a digit, not the end
    if (low < 0) return Refuse(message);
    *field = static_cast<uint8_t>(high << 4 | low);
    *p = v + 2;
    return true;
}

bool ArchiveAction(const char** p) {
    const char* v = *p;
    const char action = Upper(v[0]);
    if ((action != 'D' && action != 'K' && action != 'P') || (v[1] != '\0' && v[1] != '/' && v[1] != ',')) {
        return Refuse("Invalid archive list file action ");
    }
    Settings.ArchiveAction = action;
    *p = v + 1;
    return true;
}

// /D, /M and /T: a number within [low, high]; 0 from a missing or
// non-numeric value is out of every range.
bool Ranged(long long low, long long high, long long* value, const char* message, const char** p) {
    const char* end = ValueEnd(*p);
    *value = ReadNumber(*p, end);
    if (*value < low || *value > high) return Refuse(message);
    *p = end;
    return true;
}

// /P and /Y: seconds 0 to 9, where 0 must be written as exactly "0".
bool Seconds(uint32_t* fieldMs, const char* message, const char** p) {
    const char* end = ValueEnd(*p);
    const long long n = ReadNumber(*p, end);
    const bool zeroWritten = end - *p == 1 && **p == '0';
    if (n < 0 || n > 9 || (n == 0 && !zeroWritten)) return Refuse(message);
    *fieldMs = static_cast<uint32_t>(n) * 1000;
    *p = end;
    return true;
}

bool ExecType(const char** p) {
    const char* v = *p;
    const char c = v[0];
    if ((c != '0' && c != '1' && c != '2' && c != '8') || (v[1] != '\0' && v[1] != '/')) {
        return Refuse("Invalid execute program type ");
    }
    Settings.ExecType = static_cast<uint16_t>(c - '0');
    *p = v + 1;
    return true;
}

// /E: up to kEditorValueMax characters, kept as written (program names and
// their options are case-sensitive on the host); a longer value leaves its
// next character to the "/" check of the loop.
void Editor(const char** p) {
    const char* v = *p;
    if (*v == '\0' || *v == '/') return;
    size_t n = 0;
    for (; n < kEditorValueMax && v[n] && v[n] != '/'; ++n) Settings.EditorProgram[n] = v[n];
    Settings.EditorProgram[n] = '\0';
    *p = v + n;
}

// /K: up to seven sort-key letters; an eighth character is left to the
// "/" check of the loop.
bool SortKeys(const char** p) {
    const char* v = *p;
    if (*v == '\0' || *v == '/') return true;
    char keys[sizeof Settings.SortKeys] = {};
    size_t n = 0;
    for (; n < sizeof keys - 1 && v[n] && v[n] != '/'; ++n) {
        keys[n] = v[n];
        if (!std::strchr("kKfFeEsSdDtTaA", v[n])) {
            MessageSet("Invalid character '%c' in sort key string \"%s\" ", v[n], keys);
            return false;
        }
    }
    std::memcpy(Settings.SortKeys, keys, sizeof keys);
    *p = v + n;
    return true;
}

// Copies the text from *p up to the next "~" into field (size bytes) and
// steps past the "~". False when the "~" is missing, a "/" or the end comes
// first, or the text does not fit.
bool Part(char* field, size_t size, size_t used, const char** p) {
    const char* v = *p;
    size_t n = 0;
    while (v[n] && v[n] != '~' && v[n] != '/') ++n;
    if (v[n] != '~' || used + n >= size) return false;
    std::memcpy(field + used, v, n);
    field[used + n] = '\0';
    *p = v + n + 1;
    return true;
}

// /Cext~pgm~opt~...~: one row of the archive-tool table. The option
// segments are joined with single blanks; none is required.
bool ArchiveUtility(const char** p) {
    const char* v = *p;
    char extension[kArchiveExtSize];
    char program[kArchiveProgramSize];
    char options[kArchiveOptionsSize] = "";
    const size_t dot = *v == '.' ? 0 : 1;
    extension[0] = '.';
    bool ok = Part(extension, sizeof extension, dot, &v) && Part(program, sizeof program, 0, &v);
    size_t used = 0;
    for (bool first = true; ok && *v && *v != '/'; first = false) {
        if (!first) {
            if (used + 1 >= sizeof options) {
                ok = false;
                break;
            }
            options[used++] = ' ';
        }
        ok = Part(options, sizeof options, used, &v);
        used = std::strlen(options);
    }
    if (!ok) return Refuse("Invalid archive utility spec ");
    const APIRET rc = SetArchiveTool(extension, program, options);
    if (rc == ERROR_FILENAME_EXCED_RANGE) return Refuse("Invalid archive utility spec ");
    if (rc != NO_ERROR) {
        MessageAppend(" ");  // the place of the option follows
        return false;
    }
    *p = v;
    return true;
}

// /V[c,]r: both parts must read as a number; the mode changes at once.
bool VideoMode(const char** p) {
    const char* v = *p;
    const char* end = ValueEnd(v);
    const char* comma = static_cast<const char*>(std::memchr(v, ',', static_cast<size_t>(end - v)));
    const long long columns = comma ? ReadNumber(v, comma) : 0;
    const long long rows = ReadNumber(comma ? comma + 1 : v, end);
    const bool fits = rows > 0 && rows <= 0xFFFF && columns >= 0 && columns <= 0xFFFF && (!comma || columns > 0);
    if (!fits || SetVideoMode(static_cast<uint16_t>(columns), static_cast<uint16_t>(rows)) != NO_ERROR) {
        return Refuse("Invalid video mode ");
    }
    *p = end;
    return true;
}

bool ParseOne(char option, const char** p) {
    long long n = 0;
    switch (Upper(option)) {
        case '0': Switch(MessagePause, p); return true;
        case 'B': Switch(BeepOn, p); return true;
        case 'F': Switch(IfsView, p); return true;
        case 'G': Switch(MarkAllHits, p); return true;
        case 'H': SettingSwitch(&Settings.DotEntries, p); return true;
        case 'I': Switch(DirHistory, p); return true;
        case 'L': Switch(LoopMenu, p); return true;
        case 'N': Switch(TypeColours, p); return true;
        case 'R': Switch(RegexSearch, p); return true;
        case 'U': Switch(LinuxView, p); return true;
        case 'S': Switch(CaseSearch, p); return true;
        case 'W': Switch(LineWrap, p); return true;
        case 'Z': Switch(LocateCase, p); return true;
        case '1': return Color(&Settings.BorderColor, "Invalid border color attribute ", p);
        case '2': return Color(&Settings.TextColor, "Invalid text color attribute ", p);
        case '3': return Color(&Settings.MarkColor, "Invalid mark color attribute ", p);
        case 'A': return ArchiveAction(p);
        case 'C': return ArchiveUtility(p);
        case 'D':
            if (!Ranged(1, 5, &n, "Invalid directory listing column count ", p)) return false;
            Settings.DirColumns = static_cast<int16_t>(n);
            return true;
        case 'E': Editor(p); return true;
        case 'K': return SortKeys(p);
        case 'M':
            if (!Ranged(1, 1000, &n, "Invalid mouse per second rate ", p)) return false;
            Settings.MouseRate = static_cast<uint32_t>(n);
            return true;
        case 'P': return Seconds(&Settings.MessagePauseMs, "Invalid message clear pause seconds ", p);
        case 'T':
            if (!Ranged(1, 8, &n, "Invalid tab length ", p)) return false;
            Settings.TabSize = static_cast<uint16_t>(n);
            SetBit(ExpandTabs);
            return true;
        case 'V': return VideoMode(p);
        case 'X': return ExecType(p);
        case 'Y': return Seconds(&Settings.LocateMs, "Invalid file locate mode duration ", p);
        default:
            // A "/" at the very end names no option: say that, rather than
            // quote a letter that is not there.
            if (option == '\0') {
                MessageSet("No option letter after the last '/' ");
            } else {
                MessageSet("Invalid option '%c' ", option);
            }
            return false;
    }
}

}  // namespace

int ParseOptions(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p) {
        if (*p != '/') {
            MessageSet("Invalid character '%c' in options ", *p);
            return 1;
        }
        const char option = p[1];
        p += option ? 2 : 1;
        if (!ParseOne(option, &p)) return 1;
    }
    return 0;
}
