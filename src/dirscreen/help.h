// Whether the help page is up: a click on the listing area then only
// dismisses it.
#pragma once

bool DirHelpShown();
