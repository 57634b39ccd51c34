// The bell of whichever console back end is open (silent when headless).
#pragma once

void TerminalBell();
