// No mouse: the mouse thread ends and the next waiting screen shows why.
#include <gtest/gtest.h>

#include <string>

#include "core/geometry.h"
#include "core/keyevent.h"
#include "core/runstate.h"
#include "input/mouse.h"
#include "input_fixture.h"
#include "platform/console.h"
#include "support/world.h"

using MouseOpenTest = InputTest;

TEST_F(MouseOpenTest, FailureIsShownByTheMainThread) {
    HeadlessSetMouseAvailable(false);
    MouseProcessThread();  // returns at once when the mouse does not open
    const uint16_t row = ScreenGeometry.MessageRow + 1;
    EXPECT_EQ(HeadlessText(row).find("Unable"), std::string::npos);  // not drawn by the mouse thread

    // The next wait for input shows it, then takes the key as usual.
    HeadlessFeedKey(CharKey('k'));
    WaitForInput();
    EXPECT_EQ(KeyEvent.chChar, 'k');
    const std::string expected = "Unable to open mouse, mouse will not function, MouOpen error, rc=385";
    const std::string shown = HeadlessText(row, 2, 76);
    EXPECT_EQ(shown.substr(shown.find_first_not_of(' '), expected.size()), expected);
    EXPECT_TRUE(IsSet(MessageShown));
}
