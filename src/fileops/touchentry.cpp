// TouchAction: a file's last-write date and time set from "yymmddhhmm" (as
// many leading pairs as given) or, with nothing typed, to now.
#include <cstring>

#include "dirmodel/location.h"
#include "fileops/entryops.h"
#include "fileops/opdialog.h"
#include "fileops/touchstamp.h"
#include "screen/message.h"

int TouchAction(const OpCall& call) {
    FILESTATUS3 status;
    if (QueryPathKind(call.path, &status) == PathError) return OpFailed;
    const char* touch = call.answer->text;
    const size_t length = std::strlen(touch);
    if (length % 2 != 0) {
        ShowText("Invalid date/time info entered", 0, Center | AutoClear);
        return OpStop;
    }
    if (length == 0)
        StampFromDateTime(call.answer->now, &status.fdateLastWrite, &status.ftimeLastWrite);
    else
        ApplyTouchPairs(touch, &status.fdateLastWrite, &status.ftimeLastWrite);
    if (WritePathInfo(call.path, &status) != NO_ERROR) return OpFailed;
    return OpDone;
}
