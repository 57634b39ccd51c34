// The option summary screen (F1 on both screens, before their help page).
#pragma once

// Shows the summary, waits for a key or a click (not passed on), then calls
// followUp (may be null), which draws the screen to show next.
void OptionSummary(void (*followUp)());
