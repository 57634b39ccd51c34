// AllocBlock: one zeroed block per record that outlives a call (directory
// entries, match names, history entries), given back with DosFreeMem.
#pragma once

#include <cstddef>

// The block, or null with "DosAllocMem error, " and the words in MessageText.
void* AllocBlock(size_t size);
