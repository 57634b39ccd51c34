// What the processor offers the vector scans, as the C library found it at
// start (no processor query of our own: in a virtual machine each one
// costs), and how many processors there are to share work.
#pragma once

// AVX2 and POPCNT, usable under this system.
bool CpuHasAvx2();
// AVX-512 BW and POPCNT, usable under this system.
bool CpuHasAvx512bw();
// Processors this process may run on (at least 1).
int CpuCount();
