// The settings worked out once all options are read: the mouse repeat
// interval and the editor's own options.
#include <cstring>

#include "app/options.h"
#include "core/settings.h"

void DeriveMouseRepeat() {
    const uint32_t rate = Settings.MouseRate;
    Settings.MouseRepeatMs = 1000u / (rate + rate / 5u);
}

void SplitEditorProgram() {
    char* tilde = std::strchr(Settings.EditorProgram, '~');
    if (!tilde) return;
    *tilde = '\0';
    const char* rest = tilde + 1;
    size_t n = 0;
    for (; rest[n] && n < sizeof Settings.EditorOptions - 1; ++n) {
        Settings.EditorOptions[n] = rest[n] == '~' ? ' ' : rest[n];
    }
    Settings.EditorOptions[n] = '\0';
}

void FinishOptionSettings() {
    DeriveMouseRepeat();
    SplitEditorProgram();
}
