// The names of owners and groups for the listing: each id is looked up in
// the system's user and group databases once and kept; an id without a name
// shows as its number. Main thread only.
#pragma once

#include <cstdint>

const char* OwnerName(uint32_t uid);
const char* GroupName(uint32_t gid);
// Forgets every name looked up (tests).
void ResetOwnerNames();
