// The touch stamps. A pair is read as a decimal number (blanks and a sign in
// front accepted, reading stops at the first non-digit, no digit gives 0) and
// cut to its field without a range check; a date the host cannot hold is
// refused when it is written.
#include "fileops/touchstamp.h"

#include <cctype>
#include <cstring>

namespace {

int ReadPair(const char* p) {
    int i = 0;
    while (i < 2 && p[i] == ' ') ++i;
    bool negative = false;
    if (i < 2 && (p[i] == '+' || p[i] == '-')) negative = p[i++] == '-';
    int value = 0;
    for (; i < 2 && std::isdigit(static_cast<unsigned char>(p[i])); ++i) value = value * 10 + (p[i] - '0');
    return negative ? -value : value;
}

// Two digits name a year of the field's range 1980-2107: 80-99 the last
// century's, 00-79 this century's.
unsigned YearField(int yy) {
    const int years = (yy >= 0 && yy <= 79) ? yy + 20 : yy - 80;
    return static_cast<unsigned>(years) & 0x7F;
}

}  // namespace

void StampFromDateTime(const DATETIME& dt, FDATE* date, FTIME* time) {
    const int years = dt.year < 1980 ? 0 : dt.year - 1980;
    date->year = static_cast<uint16_t>(years > 127 ? 127 : years);
    date->month = dt.month & 0xF;
    date->day = dt.day & 0x1F;
    time->hours = dt.hours & 0x1F;
    time->minutes = dt.minutes & 0x3F;
    time->twosecs = 0;
}

void ApplyTouchPairs(const char* text, FDATE* date, FTIME* time) {
    const size_t pairs = std::strlen(text) / 2;
    if (pairs >= 1) date->year = static_cast<uint16_t>(YearField(ReadPair(text)));
    if (pairs >= 2) date->month = static_cast<uint16_t>(static_cast<unsigned>(ReadPair(text + 2)) & 0xF);
    if (pairs >= 3) date->day = static_cast<uint16_t>(static_cast<unsigned>(ReadPair(text + 4)) & 0x1F);
    if (pairs >= 4) time->hours = static_cast<uint16_t>(static_cast<unsigned>(ReadPair(text + 6)) & 0x1F);
    if (pairs >= 5) {
        time->minutes = static_cast<uint16_t>(static_cast<unsigned>(ReadPair(text + 8)) & 0x3F);
        time->twosecs = 0;
    }
}
