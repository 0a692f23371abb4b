/*
 * Checks that an animator's state machine can be written as JSON and that mistakes in it are
 * reported where they stand. Two tests read the fields straight into a controller through a small
 * reader that collects errors, and one asks an empty machine for its problems. The last goes the
 * whole way: files on disk, the asset database, a template and an instantiated copy that is
 * ticked. Good input is judged by the pose it gives, bad input by its error lines.
 */
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AnimatorFixture.h"
#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

// Keeps errors in the order they come, each behind the JSON pointer of the value being read, so a
// test can check both the place and the message.
class Reader : public FieldReader {
public:
    std::vector<std::string> errors;
    void Error(std::string_view message) override { errors.push_back(Path() + ": " + std::string(message)); }
    // References are dropped without an error; the JSON read through this class holds none.
    void ReadReference(const nlohmann::json&, const TypeInfo&, std::function<void(Object*)>) override {}
};

TEST(AnimatorData, ReadsAControllerFromItsFile) {
    const auto file = nlohmann::json::parse(R"({
        "machine": {
            "parameters": [{"name": "Aim", "type": "Bool"}, {"name": "DanceNumber", "type": "Int", "defaultInt": 2}],
            "clips": [{"name": "AimBow", "length": 1, "rotations": [{"bone": "ArmR", "times": [0], "values": [[0, 0, -90]]}]}],
            "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Aim", "clip": "AimBow"}],
                        "anyStateTransitions": [{"to": "Aim", "conditions": [{"parameter": "Aim", "mode": "If"}],
                                                  "duration": 0}]}]
        }})");
    // Declared before the world, so it is destroyed after the animator that is given its address.
    AnimatorController controller;
    Reader reader;
    AnimatorController::StaticType().ReadFields(file, controller, reader);
    EXPECT_THAT(reader.errors, ::testing::IsEmpty());

    World world;
    GameObject& player = world.CreateGameObject("Player");
    GameObject& arm = world.CreateGameObject("ArmR", &player.transform());
    auto& animator = player.AddComponent<Animator>();
    animator.SetController(&controller);
    // The default from the file counts as soon as the controller is set, before any tick.
    EXPECT_EQ(animator.GetInteger("DanceNumber"), 2);
    animator.SetBool("Aim", true);
    // One tick is enough: the transition's duration is 0, so there is no blend to wait for.
    world.Tick(0.02f);
    EXPECT_TRUE(animator.IsInState("Aim"));
    // The clip's -90 degrees read back as 270, the same angle counted from 0 to 360.
    EXPECT_NEAR(arm.transform().LocalEulerAngles().z, 270.0f, 1e-3f);
}

// Reading goes on after a mistake, so one pass over this file must find all ten. Contains leaves
// their order open.
TEST(AnimatorData, EveryProblemIsReportedWithItsPointer) {
    const auto file = nlohmann::json::parse(R"({
        "machine": {
            "parameters": [{"name": "Aim", "type": "Bool"}, {"name": "Aim", "type": "Int"}, {"name": "N", "type": "Int"}],
            "clips": [{"name": "Wave", "length": 0.5,
                       "rotations": [{"bone": "ArmR", "times": [0, 0.4, 0.3, 0.9], "values": [[0, 0, 0], [0, 0, 1]]}]}],
            "layers": [{"name": "Base", "defaultState": "Sleep",
                        "states": [{"name": "Idle", "clip": "Walk",
                                    "transitions": [{"to": "Dance"}, {"to": "Idle", "conditions": [
                                        {"parameter": "Jump", "mode": "If"}, {"parameter": "N", "mode": "If"}]}]}]}]
        }})");
    AnimatorController controller;
    Reader reader;
    AnimatorController::StaticType().ReadFields(file, controller, reader);
    const std::vector<std::string>& e = reader.errors;
    EXPECT_THAT(e, Contains(HasSubstr("/machine/parameters/1/name: a second parameter \"Aim\"")));
    EXPECT_THAT(e, Contains(HasSubstr("/machine/clips/0/rotations/0/values: 2 values for 4 times")));
    // A time is compared with the one just before it: 0.3 fails against 0.4, while 0.9 passes
    // against 0.3 and fails only because the clip is 0.5 long.
    EXPECT_THAT(
        e, Contains(HasSubstr("/machine/clips/0/rotations/0/times/2: time 0.3 does not come after 0.4")));
    EXPECT_THAT(e, Contains(HasSubstr("/machine/clips/0/rotations/0/times/3: time 0.9 is outside the clip")));
    EXPECT_THAT(e, Contains(HasSubstr("/machine/layers/0/defaultState: no state \"Sleep\"")));
    EXPECT_THAT(e, Contains(HasSubstr("/machine/layers/0/states/0/clip: no clip \"Walk\"")));
    EXPECT_THAT(e, Contains(HasSubstr("/machine/layers/0/states/0/transitions/0/to: no state \"Dance\"")));
    EXPECT_THAT(
        e, Contains(HasSubstr("/machine/layers/0/states/0/transitions/0: a transition needs a condition")));
    EXPECT_THAT(
        e, Contains(HasSubstr(
               "/machine/layers/0/states/0/transitions/1/conditions/0/parameter: no parameter \"Jump\"")));
    EXPECT_THAT(
        e, Contains(HasSubstr(
               "/machine/layers/0/states/0/transitions/1/conditions/1/mode: parameter \"N\" is an integer")));
    // Ten matches above and ten errors in all: no mistake is reported twice or drags a follow-on
    // error behind it.
    EXPECT_EQ(e.size(), 10u);
}

TEST(AnimatorData, AnEmptyMachineNeedsALayer) {
    AnimatorMachine machine;
    // The machine is asked directly, so the pointer lacks the /machine in front that the
    // controller's field adds.
    EXPECT_THAT(machine.Problems(), ::testing::ElementsAre("/layers: an animator needs at least one layer"));
}

// Through the real loader: a controller file referenced from a character's template.
TEST(AnimatorData, LoadsThroughTheAssetDatabase) {
    // The files name their types as strings, so the types must be registered before the first
    // load.
    RegisterAnimTypes();
    // The process id keeps test processes running side by side out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ropeshot-anim-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "templates");
    std::ofstream(dir / "data/thrower.json") << R"({"type": "AnimatorController", "fields": {"machine": {
        "parameters": [{"name": "Complete", "type": "Bool"}],
        "clips": [{"name": "Dance", "length": 1, "loop": true,
                   "rotations": [{"bone": "ArmR", "times": [0], "values": [[0, 0, 90]]}]}],
        "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "Dance", "clip": "Dance"}],
                    "anyStateTransitions": [{"to": "Dance", "duration": 0,
                                             "conditions": [{"parameter": "Complete", "mode": "If"}]}]}]}}})";
    // This machine has no clips at all, so its state's clip name cannot be resolved.
    std::ofstream(dir / "data/broken.json") << R"({"type": "AnimatorController", "fields": {"machine": {
        "layers": [{"name": "Base", "states": [{"name": "Idle", "clip": "Wave"}]}]}}})";
    std::ofstream(dir / "templates/thrower.json") << R"({"root": {"name": "Thrower",
        "components": [{"type": "Animator", "fields": {"controller": {"asset": "data/thrower.json"}}}],
        "children": [{"name": "ArmR"}]}})";

    World world;
    auto& assets = world.Service<AssetDatabase>();
    assets.SetAssetDir(dir);
    LogCapture log;
    GameObject* thrower = assets.Template("templates/thrower.json");
    ASSERT_NE(thrower, nullptr);
    GameObject& copy = world.Instantiate(*thrower);
    auto* animator = copy.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetBool("Complete", true);
    world.Tick(0.02f);
    EXPECT_TRUE(animator->IsInState("Dance"));
    EXPECT_NEAR(copy.transform().Find("ArmR")->LocalEulerAngles().z, 90.0f, 1e-3f);

    // One unresolved name refuses the whole asset, and its pointer now starts at the file's root,
    // with /fields/machine in front.
    EXPECT_EQ(assets.AssetAs<AnimatorController>("data/broken.json"), nullptr);
    EXPECT_THAT(assets.Errors(),
                Contains(HasSubstr("data/broken.json: /fields/machine/layers/0/states/0/clip: no clip \"Wave\"")));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
