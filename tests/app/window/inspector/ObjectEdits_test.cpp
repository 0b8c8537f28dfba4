/*
 * Makes edits through the inspector's ObjectEdits and checks both their effect on the scene and
 * what the recorder writes for them. Field edits are held against a second session that runs the
 * matching `set` line, since a recording can only replay an edit if the two agree. Edits that have
 * no script line must still take effect, and leave a comment in the recording. The recorder has to
 * be started before an edit and stopped before its file is read.
 */
#include "app/window/inspector/ObjectEdits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/window/inspector/FieldValue.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/ScriptedSession.h"

namespace {

using app::FieldValue;
using ::testing::HasSubstr;

// One edit told twice: as a change to the widget's value and as the text of a script line.
struct Edit {
    const char* object;
    const char* component;
    const char* field;
    // Set for one element of a list and empty for a whole field: "sum" with 7 becomes `sum[7]` in
    // the line.
    std::optional<std::size_t> element;
    // It changes a value already read from the field, so parts it leaves alone keep what the scene
    // gave them. Setting only numbers[1] of the collider's center therefore yields "0 -2.5 0".
    std::function<void(FieldValue&)> change;  // as the widget changes it
    // Must be spelled exactly as toText() spells it, quotes and escapes included, because the
    // recording is searched for the whole line.
    const char* set;                          // the value a `set` line gives for the same change
};

TEST(ObjectEditsTest, AFieldEditedInTheInspectorEqualsTheSameSet) {
    const Edit edits[] = {
        {"Wallet", "MoneySave", "pox", {}, [](FieldValue& v) { v.integer = 4999; }, "4999"},
        {"Wallet", "MoneySave", "sum", 7, [](FieldValue& v) { v.integer = 1; }, "1"},
        {"MainCamera", "Camera", "farClipPlane", {}, [](FieldValue& v) { v.numbers[0] = 333.25f; }, "333.25"},
        {"Building1",
         "ShapeRenderer",
         "color",
         {},
         [](FieldValue& v) {
             // The value holds four numbers, but this field is written with three, so the last 0
             // does not appear in the text.
             v.numbers = {0.25f, 0.5f, 1, 0};
         },
         "0.25 0.5 1"},
        {"Building1", "ShapeRenderer", "shape", {}, [](FieldValue& v) { v.choice = 1; }, "sphere"},
        {"Building1", "Collider", "isTrigger", {}, [](FieldValue& v) { v.flag = true; }, "true"},
        {"Building1", "Collider", "center", {}, [](FieldValue& v) { v.numbers[1] = -2.5f; }, "0 -2.5 0"},
        {"MoneyText",
         "Text",
         "text",
         {},
         [](FieldValue& v) { v.text = "a \"quoted\" note"; },
         "\"a \\\"quoted\\\" note\""},
        {"SaveSystem",
         "SaveSystem",
         "level",
         {},
         [](FieldValue& v) {
             // An optional field has its own flag beside the text; clearing the flag gives
             // "absent", as the next row shows. An object reference has no such row here: its
             // empty text gives "none".
             v.present = true;  // the box ticked, then the name typed
             v.text = "ToGym1";
         },
         "\"ToGym1\""},
        {"SaveSystem", "SaveSystem", "level", {}, [](FieldValue& v) { v.present = false; }, "absent"},
        {"money7", "money7", "obj", {}, [](FieldValue& v) { v.text = "Player"; }, "Player"},
        {"money7", "money7", "obj", {}, [](FieldValue& v) { v.text.clear(); }, "none"},
    };
    for (const Edit& edit : edits) {
        const std::string field = edit.element
                                      ? std::string(edit.field) + "[" + std::to_string(*edit.element) + "]"
                                      : std::string(edit.field);
        const std::string line =
            std::string("set ") + edit.object + " " + edit.component + " " + field + " " + edit.set;
        SCOPED_TRACE(line);
        const std::string print =
            std::string("print field ") + edit.object + " " + edit.component + " " + field + "\n";

        // Each edit gets two new sessions of the same scene, so earlier rows cannot colour the
        // result and the two start alike.
        tests::ScriptedSession inspected("City");
        engine::Engine& e = inspected.engine();
        engine::Component& c = *e.world().findObject(edit.object)->getComponent(edit.component);
        const engine::FieldInfo& f = *c.type()->field(edit.field);
        const auto file = inspected.folder() / "edits.play";
        inspected.host().recorder().start(file, "a test");
        // The path an inspector widget takes: read the present value, change it, turn it into text
        // and hand that text to setField().
        FieldValue value = FieldValue::read(f, c, edit.element);
        edit.change(value);
        app::ObjectEdits(e).setField(c, f, edit.element, value.toText());
        inspected.host().recorder().stop();

        tests::ScriptedSession scripted("City");
        scripted.run(line + "\n");
        // Both sides are compared as printed text, so the test needs no knowledge of the field's
        // type.
        EXPECT_EQ(inspected.run(print), scripted.run(print));
        // And the recording replays the edit with that very line.
        EXPECT_THAT(tests::ScriptedSession::read(file), HasSubstr("\n" + line + "\n"));
    }
}

TEST(ObjectEditsTest, EditsNoLineMakesGoIntoTheRecordingAsComments) {
    tests::ScriptedSession s("City");
    engine::Engine& e = s.engine();
    const auto file = s.folder() / "edits.play";
    s.host().recorder().start(file, "a test");
    engine::SceneObject& building = *e.world().findObject("Building1");
    app::ObjectEdits edits(e);
    // No frame runs between these calls, so the two places become a single line with the last
    // position.
    edits.place(building, {10, 20, 30});
    edits.place(building, {11, 20, 30});  // dragged on before the next frame: only where it ended
    // A turn about y alone fits the `turn` line, which takes one angle. The next one also tilts by
    // 10 about x, which that line cannot say, so it becomes a comment.
    edits.turn(building, {0, 45, 0});
    edits.turn(building, {10, 45, 0});
    edits.scale(building, {2, 2, 2});
    edits.setActive(building, false);
    edits.call(*e.world().findObject("Wallet")->getComponent("MoneySave"), "ShowRewardedAd", nullptr);
    s.host().recorder().stop();
    const std::string recording = tests::ScriptedSession::read(file);
    // One unbroken block, so it also checks the order of the edits and that nothing was written
    // between them.
    EXPECT_THAT(recording, HasSubstr("\nplace Building1 11 20 30\nturn Building1 45\n"
                                     "# the inspector turned 'Building1' to 10 45 0 (no line replays this)\n"
                                     "# the inspector scaled 'Building1' to 2 2 2 (no line replays this)\n"
                                     "# the inspector switched 'Building1' off (no line replays this)\n"
                                     "call Wallet MoneySave ShowRewardedAd\n"));
    EXPECT_EQ(recording.find("place Building1 10 20 30"), std::string::npos);
    // The object really is switched off, though the recording holds that edit only as a comment.
    EXPECT_EQ(s.run("print position Building1\nprint active Building1\n"),
              "position Building1 = 11 20 30\nactive Building1 = false\n");
}

TEST(ObjectEditsTest, AValueTheFieldRefusesIsSaidAndChangesNothing) {
    tests::ScriptedSession s("City");
    engine::Engine& e = s.engine();
    engine::Component& c = *e.world().findObject("money7")->getComponent("money7");
    const engine::FieldInfo& f = *c.type()->field("obj");
    try {
        // The name is looked up when the field is set, and a failed lookup arrives as an
        // exception. If none is thrown, FAIL() ends the test.
        app::ObjectEdits(e).setField(c, f, std::nullopt, "NoSuchObject");
        FAIL() << "a name that finds no object was taken";
    } catch (const std::runtime_error& err) {
        EXPECT_THAT(err.what(), HasSubstr("cannot set obj: no object named 'NoSuchObject'"));
    }
    // The field still refers to Wallet, the object it named before, so the refused value did not
    // clear it.
    EXPECT_EQ(s.run("print field money7 money7 obj\n"), "field money7.money7.obj = Wallet\n");
}

}  // namespace
