// Host times to the packed FDATE/FTIME stamps and back, in local time; the
// stamps reach from 1980 to 2107.
#include <ctime>

#include "platform/files_internal.h"

namespace fsimpl {

// Years outside the packed range are pinned to its ends instead of wrapping in the year field:
// 1975 becomes the first moment of 1980. A time that localtime_r cannot convert keeps the initial
// values and gives that same first moment.
void TimeToStamp(time_t t, FDATE* date, FTIME* time) {
    struct tm tm {};
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    if (localtime_r(&t, &tm)) {
        year = tm.tm_year + 1900;
        month = tm.tm_mon + 1;
        day = tm.tm_mday;
        hour = tm.tm_hour;
        minute = tm.tm_min;
        second = tm.tm_sec;
    }
    if (year < 1980) {
        year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    } else if (year > 1980 + 127) {
        year = 1980 + 127, month = 12, day = 31, hour = 23, minute = 59, second = 58;
    }
    date->year = static_cast<uint16_t>(year - 1980);
    date->month = static_cast<uint16_t>(month);
    date->day = static_cast<uint16_t>(day);
    time->hours = static_cast<uint16_t>(hour);
    time->minutes = static_cast<uint16_t>(minute);
    // Seconds are kept in steps of two, so 37 is stored as 18 and reads back as 36. A leap second
    // of 60 is held at 29, because 30 would be refused by StampToTime.
    time->twosecs = static_cast<uint16_t>(second > 59 ? 29 : second / 2);
}

bool StampToTime(FDATE date, FTIME time, time_t* t) {
    static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int year = 1980 + date.year;
    if (date.month < 1 || date.month > 12 || date.day < 1) return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The table gives February 29 days, so other years need the correction: 2100 divides by 100
    // but not by 400, and 29 February 2100 is refused.
    int days = date.month == 2 && !leap ? 28 : kDays[date.month - 1];
    if (date.day > days || time.hours > 23 || time.minutes > 59 || time.twosecs > 29) return false;
    struct tm tm {};
    tm.tm_year = year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = time.hours;
    tm.tm_min = time.minutes;
    tm.tm_sec = time.twosecs * 2;
    // -1 makes mktime work out whether summer time applied on that date; 0 would put summer stamps
    // an hour off.
    tm.tm_isdst = -1;
    time_t r = mktime(&tm);
    if (r == static_cast<time_t>(-1)) return false;
    *t = r;
    return true;
}

bool StampIsZero(FDATE date, FTIME time) {
    return date.day == 0 && date.month == 0 && date.year == 0 && time.twosecs == 0 &&
           time.minutes == 0 && time.hours == 0;
}

}  // namespace fsimpl
