/*
 * Follows the vibration setting from a button press through the store to the haptic journal. Start
 * builds a world with the application container and a switch button, and must run before any
 * helper that uses the button. Presses call the button's pointer handler directly, except in the
 * last test, which sends a tap through the input system. The store and the installer outlive the
 * world, so Relaunch can show what was really saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AppContainer.h"
#include "game/app/VibroSettings.h"
#include "game/app/VibroSettingsInstaller.h"
#include "game/app/VibroSwitchButton.h"
#include "support/Frame.h"
#include "support/ScratchRun.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::json;

// The application container with the vibration installer, and a switch button with its two looks, over
// the store of a ScratchRun.
class VibrationTest : public ::testing::Test {
protected:
    // Called by each test and not by the constructor, so a test can put a value into the store
    // first.
    void Start() {
        world_ = std::make_unique<engine::World>();
        world_->MakeCurrent();
        {
            // This scope closes before the button exists, so the container has woken and run its
            // installer by the time the button looks at the setting.
            engine::World::ConstructionScope scope(*world_);
            app_ = &world_->CreateGameObject("App").AddComponent<AppContainer>();
            app_->SetSOInstallers({&installer_});
        }
        // Holds back the button's waking until both views are assigned at the end of the function.
        engine::World::ConstructionScope scope(*world_);
        engine::GameObject& button = world_->CreateGameObject("VibroButton");
        on_ = &world_->CreateGameObject("On", &button.transform());
        off_ = &world_->CreateGameObject("Off", &button.transform());
        button_ = &button.AddComponent<VibroSwitchButton>();
        button_->_activeView = on_;
        button_->_inActiveView = off_;
    }
    void Relaunch() {
        // The world goes first, while the run is still open. From here until Start the raw
        // pointers to its objects dangle.
        world_.reset();
        run_.Quit();
        run_.Launch();
        Start();
    }
    void Press() { button_->OnPointerDown({}); }
    float Scale() const { return button_->transform().LocalScale().x; }
    // Both views are checked, so showing the two together, or neither, counts as neither on nor
    // off.
    bool ShowsOn() const { return on_->ActiveSelf() && !off_->ActiveSelf(); }
    bool ShowsOff() const { return !on_->ActiveSelf() && off_->ActiveSelf(); }

    ScratchRun run_;
    // The container keeps a pointer to this installer, so it is declared before the world and
    // destroyed after it.
    VibroSettingsInstaller installer_;
    std::unique_ptr<engine::World> world_;
    AppContainer* app_ = nullptr;
    VibroSwitchButton* button_ = nullptr;
    engine::GameObject* on_ = nullptr;
    engine::GameObject* off_ = nullptr;
};

void PlayEveryPattern() {
    // The order matters: the journal is compared with an ordered list.
    for (auto p : {engine::HapticPattern::Success, engine::HapticPattern::Failure,
                   engine::HapticPattern::LightImpact, engine::HapticPattern::MediumImpact}) {
        VibroSettings::PlayHaptic(p);
    }
}

TEST_F(VibrationTest, FirstLaunchHasVibrationOnAndEveryPatternPlays) {
    Start();
    EXPECT_TRUE(VibroSettings::VibroEnabled());
    EXPECT_TRUE(ShowsOn());
    EXPECT_FALSE(run_.Store().HasKey(VibroSettings::kVibroEnabledKey)) << "nothing is written until a press";
    EXPECT_NO_THROW(app_->Component<VibroSettings>());
    PlayEveryPattern();
    EXPECT_THAT(run_.Journal("haptic"), ElementsAre("success", "failure", "light_impact", "medium_impact"));
}

TEST_F(VibrationTest, SwitchingOffSilencesEveryPatternAndSurvivesARestart) {
    Start();
    Press();
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_TRUE(ShowsOff());
    EXPECT_THAT(run_.Journal("haptic"), IsEmpty()) << "switching off plays nothing";
    PlayEveryPattern();
    EXPECT_THAT(run_.Journal("haptic"), IsEmpty());

    Relaunch();
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(run_.Store().GetInt(VibroSettings::kVibroEnabledKey, -1), 0);
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_TRUE(ShowsOff());
    Press();
    EXPECT_TRUE(ShowsOn());
    EXPECT_EQ(run_.Store().GetInt(VibroSettings::kVibroEnabledKey, -1), 1);
    EXPECT_THAT(run_.Journal("haptic"), ElementsAre("success")) << "switching on plays success once";
}

TEST_F(VibrationTest, AnyStoredValueButOneReadsAsOff) {
    // The value 2 reads as off, so the press turns vibration on and stores 1; the old 2 is not
    // restored.
    engine::Prefs::SetInt(VibroSettings::kVibroEnabledKey, 2);
    Start();
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_TRUE(ShowsOff());
    Press();
    EXPECT_TRUE(VibroSettings::VibroEnabled());
    EXPECT_EQ(run_.Store().GetInt(VibroSettings::kVibroEnabledKey), 1);
}

TEST_F(VibrationTest, APressSavesAtOnce) {
    Start();
    Press();
    // Another connection to the same file sees the value without any save of ours.
    auto other = engine::KeyValueStore::Open(run_.Dir() / "progress.db");
    // The press switched vibration off, so 0 is the saved value, while -1 would mean that nothing
    // had reached the file.
    EXPECT_EQ(other->GetInt(VibroSettings::kVibroEnabledKey, -1), 0);
}

TEST_F(VibrationTest, ASecondPressRestartsThePopFromItsStart) {
    Start();
    Press();
    EXPECT_FLOAT_EQ(Scale(), VibroSwitchButton::kPressedScale) << "the start scale is applied at once";
    // Stops part of the way through the pop, so the second press lands on a running animation.
    for (int i = 0; i < 5; ++i) world_->Tick(kFrame);
    const float midway = Scale();
    EXPECT_LT(midway, VibroSwitchButton::kPressedScale);
    EXPECT_GT(midway, 1.0f);
    Press();
    EXPECT_FLOAT_EQ(Scale(), VibroSwitchButton::kPressedScale);
    for (int i = 0; i < 5; ++i) world_->Tick(kFrame);
    // Five frames after either press give the same scale, which would not hold if the first pop
    // were still acting on the button.
    EXPECT_FLOAT_EQ(Scale(), midway) << "the first pop is gone; the second runs its own full course";
    // Fifteen frames after the second press the pop is over and the scale rests at exactly its
    // normal value.
    for (int i = 0; i < 10; ++i) world_->Tick(kFrame);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(VibrationTest, ARealTapOnTheButtonFlipsTheSetting) {
    Start();
    engine::Input& input = world_->Service<engine::Input>();
    input.SetScreenSize({1080, 1920});
    engine::GameObject& canvas = world_->CreateGameObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    button_->transform().SetParent(&canvas.transform());
    auto& rect = button_->gameObject().AddComponent<engine::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    // The tap point is the middle of the 1080 by 1920 screen, so it is the same whether height is
    // counted from the top or the bottom.
    rect.SetAnchoredPosition({540, 960});
    rect.SetSizeDelta({200, 200});
    button_->gameObject().AddComponent<engine::Image>();
    // Press and release are queued together but must flip the setting once; a flip on each would
    // leave vibration on again.
    input.QueueDown({540, 960});
    input.QueueUp({540, 960});
    world_->Tick(kFrame);
    world_->Tick(kFrame);
    EXPECT_FALSE(VibroSettings::VibroEnabled());
    EXPECT_TRUE(ShowsOff());
}

}  // namespace
}  // namespace game::test
