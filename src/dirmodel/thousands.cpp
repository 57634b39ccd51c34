// FormatThousands: groups of three digits from the highest written one down;
// the first written without leading zeros.
#include "dirmodel/thousands.h"

#include <cstdio>

void FormatThousands(char* text, uint64_t value) {
    unsigned groups[7];
    int n = 0;
    do {
        groups[n++] = static_cast<unsigned>(value % 1000);
        value /= 1000;
    } while (value != 0);
    char* out = text;
    out += snprintf(out, kThousandsSize, "%u", groups[n - 1]);
    for (int i = n - 2; i >= 0; --i)
        out += snprintf(out, static_cast<size_t>(text + kThousandsSize - out), ",%03u", groups[i]);
}
