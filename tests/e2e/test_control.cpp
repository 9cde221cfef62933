// The test control channel itself, where the program changes under a request: an object that goes while a
// request waits for the next frames is answered as gone, and the program goes on.
#include "Scenario.h"

using namespace e2e;

namespace {

class ControlChannel : public Scenario { };

// A row of a list that is rebuilt while a click waits for it to stand still. The row slides for ever, so
// the click keeps waiting frame by frame; the list scrolls it into view as the click begins, and that
// scroll rebuilds the list without the row in the next turn of the event loop, inside the wait.
const char* const kVanishingRow = R"(
import QtQuick
Flickable {
    id: scroller
    objectName: "vanishingScroller"
    y: 300
    width: 200
    height: 100
    z: 1000
    contentHeight: 1000
    property int rows: 1
    Timer { id: rebuild; interval: 0; onTriggered: scroller.rows = 0 }
    onContentYChanged: rebuild.start()
    Repeater {
        model: scroller.rows
        Rectangle {
            objectName: "vanishingRow"
            y: 600
            width: 40
            height: 20
            color: "red"
            NumberAnimation on x { from: 0; to: 100; duration: 1000; loops: Animation.Infinite }
        }
    }
}
)";

TEST_F(ControlChannel, AClickWhoseTargetGoesWhileItWaitsSaysSo)
{
    Machine machine;
    auto program = machine.startToMainFrame("control");
    Control& control = program->control();
    control.eval("Qt.createQmlObject(" + json(kVanishingRow).dump() + ", contentItem, 'vanishing') !== null");
    ASSERT_TRUE(control.waitFor("vanishingRow"));

    const json answer = control.request({ { "op", "click" }, { "name", "vanishingRow" } });
    EXPECT_EQ(answer.value("ok", true), false) << answer.dump();
    EXPECT_EQ(answer.value("error", "").rfind("the object is gone: ", 0), 0u) << answer.dump();
    EXPECT_EQ(control.eval("rows", "vanishingScroller"), 0);
    EXPECT_EQ(control.value({ { "op", "count" }, { "name", "vanishingRow" }, { "any", true } }), 0);

    // The program goes on answering and ends as usual.
    control.eval("destroy()", "vanishingScroller");
    EXPECT_TRUE(tmtest::eventually([&] {
        return control.value({ { "op", "count" }, { "name", "vanishingScroller" }, { "any", true } }) == 0;
    }));
    expectNoWarnings(control, "after the click");
    expectCleanEnd(program->close());
}

} // namespace
