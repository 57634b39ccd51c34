// The rule table that places a button-1 click: the first rule that matches
// decides. Only a snapshot of the geometry, RunState and ThumbRow are read, so
// the mouse thread may ask too.
#include "input/mouse_target.h"

#include "core/geometry.h"
#include "core/runstate.h"
#include "input/mouse.h"
#include "platform/keydecode.h"

std::atomic<uint16_t> ThumbRow{0};

namespace {

constexpr uint16_t kWordColumns = 66;     // command words and legends lie left of "Opts:"
constexpr uint16_t kIndicatorColumn = 71;

// The page arrows at the ends of rows 1 and FooterRow belong to the directory
// screen only; while it runs the file screen the file screen's rules apply.
bool OnDirScreen() { return IsSet(DirScreen) && !IsSet(FileScreen); }

ClickTarget Target(ClickTarget::Kind kind, uint8_t scan = 0, uint8_t scan2 = 0) {
    ClickTarget t;
    t.kind = kind;
    t.scan = scan;
    t.scan2 = scan2;
    return t;
}

// The file screen's scroll bar: arrows at both ends, the track between with
// the thumb at ThumbRow.
ClickTarget ScrollBarTarget(const ScreenGeometryRecord& g, uint16_t row) {
    if (row == 2) return Target(ClickTarget::ArrowPress, SC_UP, SC_HOME);
    if (row == g.TextRows + 1) return Target(ClickTarget::ArrowPress, SC_DOWN, SC_END);
    const uint16_t thumb = ThumbRow.load();
    if (row < thumb) return Target(ClickTarget::PageRepeat, SC_PGUP);
    if (row > thumb || row == g.TextRows) return Target(ClickTarget::PageRepeat, SC_PGDN);
    return Target(ClickTarget::Nothing);
}

}  // namespace

ClickTarget ClassifyClick(uint16_t row, uint16_t col) {
    const ScreenGeometryRecord g = GeometrySnapshot();
    if (IsSet(UsageShown)) return Target(ClickTarget::Summary);
    if (IsSet(PromptActive)) return Target(row == g.MessageRow + 1 ? ClickTarget::Prompt : ClickTarget::Miss);
    if (row == g.FooterRow && col == g.LastCol && OnDirScreen()) return Target(ClickTarget::PageRepeat, SC_PGDN);
    if (row >= g.FooterRow) return Target(ClickTarget::Miss);
    if (row == 1 && col == g.LastCol && OnDirScreen()) return Target(ClickTarget::PageRepeat, SC_PGUP);
    if (row <= 1 && col < kWordColumns) return Target(ClickTarget::Word);
    if (row == 0 && col >= kIndicatorColumn && col <= g.LastCol) return Target(ClickTarget::Indicator);
    if (row <= 1) return Target(ClickTarget::Miss);
    if (IsSet(FileScreen)) return col == g.LastCol ? ScrollBarTarget(g, row) : Target(ClickTarget::FileText);
    return Target(ClickTarget::DirEntry);
}

KBDKEYINFO MouseKey(uint8_t scan, uint16_t shift, uint32_t time, uint8_t ch) {
    KBDKEYINFO key{};
    key.chChar = ch;
    key.chScan = scan;
    key.fbStatus = 0;
    key.fsState = shift;
    key.time = time;
    return key;
}
