// Fuzz target for the option parser: any option text must either be taken,
// leaving every setting within its range and every text field terminated
// inside its buffer, or be refused with a message that ends in a blank.
// A first line of the input, when there is one, is also tried as KALVOFLAGS
// ahead of the rest as the command line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/options.h"
#include "core/geometry.h"
#include "core/messagetext.h"
#include "core/runstate.h"
#include "core/settings.h"
#include "fileops/archive_tools.h"
#include "platform/console.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "fuzz_options: %s\n  text: \"%s\"\n  message: \"%s\"\n", what, text.c_str(), MessageText);
    std::abort();
}

void Check(bool ok, const char* what, const std::string& text) {
    if (!ok) Fail(what, text);
}

bool Terminated(const char* field, size_t size) { return strnlen(field, size) < size; }

void StartWorld() {
    if (ScreenGeometry.Cols != 80 || ScreenGeometry.Rows != 25 || !Lvb) {
        ConsoleOpenHeadless(80, 25);
        SetGeometry(80, 25);
        AttachLvb();
    }
    ResetRunState();
    SetBit(BeepOn);
    SetBit(DirHistory);
    SetBit(ExpandTabs);
    ResetSettings();
    ResetArchiveTools();
    EnterBuiltinArchiveTools();
    MessageText[0] = '\0';
}

void CheckSettings(const std::string& text) {
    const SettingsRecord& s = Settings;
    Check(s.DirColumns >= 1 && s.DirColumns <= 5, "DirColumns out of range", text);
    Check(s.TabSize >= 1 && s.TabSize <= 8, "TabSize out of range", text);
    Check(s.MouseRate >= 1 && s.MouseRate <= 1000, "MouseRate out of range", text);
    Check(s.MessagePauseMs <= 9000 && s.MessagePauseMs % 1000 == 0, "MessagePauseMs out of range", text);
    Check(s.LocateMs <= 9000 && s.LocateMs % 1000 == 0, "LocateMs out of range", text);
    Check(s.ExecType == 0 || s.ExecType == 1 || s.ExecType == 2 || s.ExecType == 8, "ExecType out of range", text);
    Check(s.ArchiveAction == 'D' || s.ArchiveAction == 'K' || s.ArchiveAction == 'P', "ArchiveAction", text);
    Check(strnlen(s.EditorProgram, sizeof s.EditorProgram) <= kEditorValueMax, "EditorProgram too long", text);
    Check(Terminated(s.SortKeys, sizeof s.SortKeys), "SortKeys not terminated", text);
    Check(std::strspn(s.SortKeys, "kKfFeEsSdDtTaA") == std::strlen(s.SortKeys), "SortKeys letter", text);
    for (const ArchiveTool* t = ArchiveTools; t; t = t->next) {
        Check(Terminated(t->extension, sizeof t->extension), "archive extension not terminated", text);
        Check(Terminated(t->program, sizeof t->program), "archive program not terminated", text);
        Check(Terminated(t->options, sizeof t->options), "archive options not terminated", text);
        Check(t->extension[0] == '.', "archive extension without its dot", text);
        Check(!t->next || t->next->previous == t, "archive links broken", text);
    }
    FinishOptionSettings();
    Check(Terminated(s.EditorProgram, sizeof s.EditorProgram), "EditorProgram not terminated", text);
    Check(Terminated(s.EditorOptions, sizeof s.EditorOptions), "EditorOptions not terminated", text);
    Check(std::strchr(s.EditorOptions, '~') == nullptr, "EditorOptions keeps a ~", text);
}

bool EndsWith(const char* text, const char* end) {
    const size_t a = std::strlen(text), b = std::strlen(end);
    return a >= b && std::memcmp(text + a - b, end, b) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A block of exactly the text and its terminator, so that reading one
    // byte past the end is caught.
    char* text = static_cast<char*>(std::malloc(size + 1));
    std::memcpy(text, data, size);
    text[size] = '\0';
    const std::string shown(text);

    StartWorld();
    const int rc = ParseOptions(text);
    Check(rc == 0 || rc == 1, "result neither 0 nor 1", shown);
    if (rc == 1) {
        const size_t length = strnlen(MessageText, kMessageSize);
        Check(length > 0 && length < kMessageSize, "refusal without a message", shown);
        Check(MessageText[length - 1] == ' ', "message does not end in a blank", shown);
    } else {
        Check(MessageText[0] == '\0', "message left on success", shown);
        CheckSettings(shown);
    }

    // The same bytes as KALVOFLAGS and command line.
    if (char* newline = std::strchr(text, '\n')) {
        *newline = '\0';
        StartWorld();
        if (ApplyOptionTexts(text, newline + 1) != 0) {
            Check(EndsWith(MessageText, " in KALVOFLAGS environment variable") ||
                      EndsWith(MessageText, " in command line input"),
                  "message without its place", shown);
        } else {
            CheckSettings(shown);
        }
    }
    std::free(text);
    return 0;
}
