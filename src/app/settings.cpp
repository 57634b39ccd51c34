// The process-wide Settings record.
#include "app/settings.h"

SettingsRecord Settings;

void ResetSettings() { Settings = SettingsRecord{}; }
