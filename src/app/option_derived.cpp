// The settings worked out once all options are read: the mouse repeat
// interval and the editor's own options.
#include <cstring>
#include <string>

#include "app/options.h"
#include "core/settings.h"
#include "dirmodel/homepath.h"
#include "dirmodel/pathtext.h"

void DeriveMouseRepeat() {
    const uint32_t rate = Settings.MouseRate;
    Settings.MouseRepeatMs = 1000u / (rate + rate / 5u);
}

void SplitEditorProgram() {
    const std::string text = Settings.EditorProgram;
    // "~\bin\ed": a program in the home directory; that "~" separates nothing.
    const bool home = text.rfind("~\\", 0) == 0;
    const size_t tilde = text.find('~', home ? 1 : 0);
    if (home) {
        // A home too long for the field leaves the name as typed.
        const std::string typed = text.substr(0, tilde);
        const std::string program = ExpandHome(typed);
        const bool fits = program.size() < sizeof Settings.EditorProgram;
        CopyText(Settings.EditorProgram, sizeof Settings.EditorProgram, fits ? program : typed);
    } else if (tilde != std::string::npos) {
        Settings.EditorProgram[tilde] = '\0';
    }
    if (tilde == std::string::npos) return;
    const char* rest = text.c_str() + tilde + 1;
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
