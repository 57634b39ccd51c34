// The process-wide Settings record.
#include "core/settings.h"

SettingsRecord Settings;

void ResetSettings() { Settings = SettingsRecord{}; }
