// Changing the text mode at run time, asked for or given.
#include "screen/videomode.h"

#include <cstdlib>
#include <cstring>

#include "core/geometry.h"
#include "core/runstate.h"
#include "platform/console.h"
#include "screen/message.h"

// Changes the console's columns and rows together with the resolution requested for them.
// SetVideoMode starts from the current mode, replaces only the values it was given, and has
// ModeResolution fill in the resolution before VioSetMode is called. The program's own geometry
// changes only after that call succeeds, so a refused mode leaves it as it was.
void ModeResolution(uint16_t cols, uint16_t rows, bool windowed, uint16_t* hres, uint16_t* vres) {
    if (windowed) {
        *hres = 720;
        *vres = 400;
        return;
    }
    if (rows == 12 || rows == 14 || rows == 23) {
        *hres = 640;
        *vres = 200;
    } else if (rows == 21 || (rows >= 39 && rows <= 43)) {
        *hres = 640;
        *vres = 350;
    } else if (rows == 29 || rows == 30 || (rows >= 54 && rows <= 60)) {
        *hres = 720;
        *vres = 480;
    } else {
        *hres = 720;
        *vres = 400;
    }
    // Applied last, over the width the rows chose: 132 columns by 43 rows gives 1056 by 350.
    if (cols == 132) *hres = 1056;
}

namespace {

// A decimal number from the start of text; anything else reads as 0.
uint16_t LeadingNumber(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    // Zero, negative and too large numbers all give 0, which the caller takes as "keep the current
    // value"; 70000 does so too.
    return v > 0 && v <= 0xFFFF ? static_cast<uint16_t>(v) : 0;
}

}  // namespace

APIRET SetVideoMode(uint16_t columns, uint16_t rows) {
    VIOMODEINFO mode;
    VioGetMode(&mode);
    if (columns == 0 && rows == 0) {
        char answer[8] = "";
        // The limit of 7 bytes leaves room for the terminator in answer.
        if (PromptLine("Enter video parameters ([cols,]rows) >", answer, ScreenGeometry.MessageRow + 1, 7, 1) != 0 ||
            answer[0] == '\0') {
            return 1;
        }
        // "132,43" sets both values; "43" alone sets the rows and leaves columns at 0.
        if (const char* comma = std::strchr(answer, ',')) {
            columns = LeadingNumber(answer);
            rows = LeadingNumber(comma + 1);
        } else {
            rows = LeadingNumber(answer);
        }
    }
    if (columns != 0) mode.col = columns;
    if (rows != 0) mode.row = rows;
    ModeResolution(mode.col, mode.row, IsSet(Windowed), &mode.hres, &mode.vres);
    const APIRET rc = VioSetMode(&mode);
    if (rc != NO_ERROR) {
        MessageSet("Invalid video parameters, ");
        OsErrorText(rc, MessageText, "VioSetMode", 2);
        return rc;
    }
    SetGeometry(mode.col, mode.row);
    AttachLvb();
    return NO_ERROR;
}
