// DosGetDateTime over the host clock and its local time zone.
#include "platform/datetime.h"

#include <cerrno>
#include <ctime>

#include "platform/files.h"

// Takes one reading of the clock for both the calendar fields and the hundredths, so they belong
// to the same instant.
APIRET DosGetDateTime(DATETIME* dt) {
    if (!dt) return ERROR_INVALID_PARAMETER;
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) return ErrnoToRc(errno);
    struct tm tm {};
    if (!localtime_r(&now.tv_sec, &tm)) return ErrnoToRc(errno);
    dt->hours = static_cast<uint8_t>(tm.tm_hour);
    dt->minutes = static_cast<uint8_t>(tm.tm_min);
    // A leap second can arrive as 60 and is reported as 59.
    dt->seconds = static_cast<uint8_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    dt->hundredths = static_cast<uint8_t>(now.tv_nsec / 10000000);
    dt->day = static_cast<uint8_t>(tm.tm_mday);
    dt->month = static_cast<uint8_t>(tm.tm_mon + 1);
    dt->year = static_cast<uint16_t>(tm.tm_year + 1900);
    // tm_gmtoff counts seconds east of UTC: 3600 becomes -60.
    dt->timezone = static_cast<int16_t>(-tm.tm_gmtoff / 60);
    dt->weekday = static_cast<uint8_t>(tm.tm_wday);
    return NO_ERROR;
}
