// The stamps that touch writes: now, or the pairs of a "yymmddhhmm" text.
#pragma once

#include "platform/datetime.h"
#include "platform/os2types.h"

// Date and time of dt; the two-second count 0.
void StampFromDateTime(const DATETIME& dt, FDATE* date, FTIME* time);
// Applies the leading pairs of text (an even length of at most 10) to the
// stamp; fields without a pair keep their values. Years 80-99 are 1980-1999
// and 00-79 are 2000-2079.
void ApplyTouchPairs(const char* text, FDATE* date, FTIME* time);
