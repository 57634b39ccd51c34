// The commands that hand work to other programs: edit, execute, the command
// shell and archive listing, and the session type an executed program gets.
#pragma once

#include <cstdint>

int EditEntry();
int ExecuteEntry();
// The return code of running the shell: 0 when it ran.
int ShellToPrompt();
int ListArchive();

// OS/2 session type (0, 1, 2, 3, 4 or 7) for a program and an ExecType.
int SessionTypeFor(const char* program, uint16_t execType);
// The same from the application-type flags (found says whether the type
// could be asked at all).
int SessionTypeOf(bool found, uint32_t appFlags, uint16_t execType, bool windowed);
