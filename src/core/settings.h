// Settings: the user's options, with their defaults. Filled once from
// KALVOFLAGS and the command line; later changed only by the toggles, the
// column keys and the sort command. Nothing is saved between runs.
#pragma once

#include <cstdint>

struct SettingsRecord {
    uint8_t BorderColor = 0x30;
    uint8_t TextColor = 0x1F;
    uint8_t MarkColor = 0x4F;
    uint8_t OtherHitColor = 0x6F;  // the page's hits beside the current one
    char ArchiveAction = 'D';    // D delete, K keep, P prompt
    int16_t DirColumns = 2;      // 1 to 5
    char EditorProgram[256] = "EPM.EXE";
    char EditorOptions[260] = "";
    uint16_t ExecType = 8;       // 0 program decides, 1 full screen, 2 windowed, 8 same as KALVO
    uint16_t TabSize = 8;        // 1 to 8
    char SortKeys[8] = "kfe";
    uint32_t MouseRate = 20;     // repeats per second, 1 to 1000
    uint32_t MouseRepeatMs = 41;
    uint32_t MessagePauseMs = 3000;
    uint32_t LocateMs = 5000;
    char TempDir[256] = ".\\";
    char ShellProgram[256] = "CMD.EXE";
    bool DotEntries = true;      // names beginning with "." listed (/H, the "." key)
};

extern SettingsRecord Settings;

// Every field back to its default (the archive tools are kept elsewhere).
void ResetSettings();
