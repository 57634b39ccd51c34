// The command shell, started from either screen.
#pragma once

// Runs the shell and waits for it; the return code, 0 when it ran.
int ShellToPrompt();
