// The process-wide redraw hooks.
#include "screen/redraw.h"

RedrawHooks Redraw;
