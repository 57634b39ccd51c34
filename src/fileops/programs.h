// The commands that hand work to other programs: edit, execute and archive
// listing, and the session type an executed program gets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DirEntry;

// Each acts on entry, the one under the light bar (null: none).
int EditEntry(DirEntry* entry);
int ExecuteEntry(DirEntry* entry);
int ListArchive(DirEntry* entry);

// The host program for a KALVO program name with its leading words in argv;
// false when there is none.
bool LocateProgram(const char* program, std::vector<std::string>* argv);

// OS/2 session type (0, 1, 2, 3, 4 or 7) for a program and an ExecType.
int SessionTypeFor(const char* program, uint16_t execType);
// The same from the application-type flags (found says whether the type
// could be asked at all).
int SessionTypeOf(bool found, uint32_t appFlags, uint16_t execType, bool windowed);
