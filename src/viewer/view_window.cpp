// The file screen's read window, one block for the whole run.
#include "viewer/view_window.h"

#include "dirmodel/allocblock.h"

char* ViewWindow = nullptr;

int AllocViewWindow() {
    if (ViewWindow) return 0;
    ViewWindow = static_cast<char*>(AllocBlock(kViewWindowSize));
    return ViewWindow ? 0 : 1;
}
