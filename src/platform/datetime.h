// The local date and time as the OS/2 date-and-time service reports them
// (touch takes "now" from here).
#pragma once

#include <cstdint>

#include "platform/os2types.h"

struct DATETIME {
    uint8_t hours = 0;
    uint8_t minutes = 0;
    uint8_t seconds = 0;
    uint8_t hundredths = 0;
    uint8_t day = 1;
    uint8_t month = 1;
    uint16_t year = 1980;   // full year, e.g. 2024
    int16_t timezone = 0;   // minutes west of UTC
    uint8_t weekday = 0;    // 0 = Sunday
};

// Local date and time now. 0 or a return code.
APIRET DosGetDateTime(DATETIME* dt);
