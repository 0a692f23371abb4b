/*
 * Builds a complete game scene in code and lets a test play it frame by frame. Launch makes a new
 * world, fills the level template lists, wires screens and managers through BuildScene and
 * WireBubbles, and ticks once. The other helpers then act on that world by raising the game's own
 * events, calling button handlers or ticking, and results are read back from the managers, the
 * captured log and the journal in run_. Progress lives in the store that run_ holds, so it
 * outlasts any one world.
 */
#include "support/GameSceneTest.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Bubble.h"
#include "game/gameplay/BubblePoint.h"
#include "game/gameplay/BubblesManager.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/InputHandler.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/SavedHostage.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/meta/ChestScreen.h"
#include "game/meta/Key.h"
#include "game/meta/KeyManager.h"
#include "game/meta/KeysIndicator.h"
#include "game/meta/ShopWindow.h"
#include "game/ui/Button.h"
#include "game/ui/CompleteScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LosingScreen.h"
#include "game/ui/MainScreen.h"
#include "game/ui/SceneUI.h"

namespace game::test {

namespace {

// An interface element as the scene file makes one: its own canvas group, referenced by the component.
template <typename T>
T& Element(engine::World& world, const char* name, engine::Transform* parent = nullptr) {
    // With no parent the object is made at the top of the scene. The component gets the address of
    // the group beside it, so the two live and die with the same object.
    engine::GameObject& go = world.CreateGameObject(name, parent);
    auto& group = go.AddComponent<engine::CanvasGroup>();
    T& element = go.AddComponent<T>();
    element.canvasGroup = &group;
    return element;
}

engine::Text& Label(engine::World& world, const char* name, engine::Transform& parent) {
    return world.CreateGameObject(name, &parent).AddComponent<engine::Text>();
}

}  // namespace

// The world goes first, while the store in run_, the log capture, vibro_ and the refs into the
// world still exist. Member order alone would destroy the refs before it.
GameSceneTest::~GameSceneTest() { world_.reset(); }

// The order counts: the old world is gone before its template refs are dropped and vibro_ is
// replaced, and the templates exist before BuildScene hands their lists to the level manager.
void GameSceneTest::Launch(Setup setup) {
    setup_ = std::move(setup);
    world_.reset();
    levelTemplates_.clear();
    poolTemplates_.clear();
    // Several launches share one test process, so what the analytics manager keeps outside the
    // world has to be reset by hand.
    MyAnalyticsManager::ResetForNewProcess();
    vibro_.emplace();
    world_ = std::make_unique<engine::World>();
    world_->MakeCurrent();
    // Seeded before any object is made, so draws from this generator repeat for the same setup,
    // also after a Relaunch.
    world_->GetRandom().Seed(setup_.seed);
    // Numbering starts at 0, so the default of 5 gives "Level0" to "Level4"; LiveLevel reports
    // these names. A count of 0 leaves the list empty.
    for (int i = 0; i < setup_.levels; ++i) levelTemplates_.emplace_back(&MakeTemplate("Level" + std::to_string(i)));
    for (int i = 0; i < setup_.pool; ++i) poolTemplates_.emplace_back(&MakeTemplate("Pool" + std::to_string(i)));
    BuildScene();
    if (setup_.beforeFirstFrame) setup_.beforeFirstFrame();
    world_->Tick(kFrame);
}

// The world is destroyed while its store is still bound, so a write made during teardown still
// reaches the file. Only then is the store saved, closed and opened again for the new world to
// read.
void GameSceneTest::Relaunch() {
    world_.reset();
    run_.Quit();
    run_.Launch();
    // The parameter is taken by value, so Launch moves a copy back into setup_ and the same
    // settings, hooks included, apply again.
    Launch(setup_);
}

// Makes one level in template storage, with its parts as children of the root. Player and key get
// no position of their own, only the hostages are spread out.
Level& GameSceneTest::MakeTemplate(const std::string& name) {
    engine::GameObject& root = world_->CreateTemplateObject(name);
    Level& level = root.AddComponent<Level>();
    world_->CreateTemplateObject("Player", &root.transform()).AddComponent<Player>();
    for (int i = 0; i < setup_.hostages; ++i) {
        engine::GameObject& body = world_->CreateTemplateObject("Hostage" + std::to_string(i), &root.transform());
        // Hostages stand two units apart from x = -2: the first three get x = -2, 0 and 2, all at
        // y = 2.
        body.transform().SetLocalPosition({static_cast<float>(2 * i - 2), 2, 0});
        body.AddComponent<Hostage>().hostageParent = &body;
        engine::GameObject& point = world_->CreateTemplateObject("BubblePoint", &body.transform());
        point.transform().SetLocalPosition({0, 0.8f, 0});
        point.AddComponent<BubblePoint>();
    }
    if (setup_.keys) world_->CreateTemplateObject("Key", &root.transform()).AddComponent<Key>();
    return level;
}

void GameSceneTest::BuildScene() {
    engine::World& w = *world_;
    // Lasts to the end of the function, so references assigned after AddComponent, here and in
    // WireBubbles, are in place before the scene wakes.
    engine::World::ConstructionScope scope(w);
    w.CreateGameObject("Analytics").AddComponent<MyAnalyticsManager>();

    auto& sceneUI = w.CreateGameObject("SceneUI").AddComponent<SceneUI>();
    engine::Transform* canvas = &sceneUI.transform();

    auto& mainScreen = Element<MainScreen>(w, "MainScreen", canvas);
    auto& shopWindow = Element<ShopWindow>(w, "ShopWindow", &mainScreen.transform());
    shopWindow.closeButton = &Element<Button>(w, "CloseButton", &shopWindow.transform());
    mainScreen.shopWindow = &shopWindow;
    mainScreen.shopButton = &Element<Button>(w, "ShopButton", &mainScreen.transform());

    auto& gameScreen = Element<GameScreen>(w, "GameScreen", canvas);
    gameScreen.currentLevel = &Label(w, "LevelText", gameScreen.transform());
    gameScreen.restartButton = &Element<Button>(w, "RestartButton", &gameScreen.transform());
    // A bare object without a Button component, so Click cannot be used on it.
    gameScreen.VibroButton = &w.CreateGameObject("VibroButton", &gameScreen.transform());

    auto& completeScreen = Element<CompleteScreen>(w, "CompleteScreen", canvas);
    completeScreen.text = &Label(w, "Headline", completeScreen.transform());
    completeScreen.nextLevelButton = &Element<Button>(w, "NextLevelButton", &completeScreen.transform());

    auto& losingScreen = Element<LosingScreen>(w, "LosingScreen", canvas);
    losingScreen.fadedText = &Label(w, "TapText", losingScreen.transform());

    sceneUI.mainScreen = &mainScreen;
    sceneUI.gameScreen = &gameScreen;
    sceneUI.completeScreen = &completeScreen;
    sceneUI.losingScreen = &losingScreen;
    sceneUI.chestScreen = &Element<ChestScreen>(w, "ChestScreen", canvas);

    // Hidden until a key is picked up, as in the scene file.
    auto& keysIndicator = Element<KeysIndicator>(w, "KeysIndicator", canvas);
    keysIndicator.canvasGroup->SetAlpha(0.0f);
    for (int i = 0; i < 3; ++i) {
        keysIndicator.keys.emplace_back(&w.CreateGameObject("KeyIcon" + std::to_string(i), &keysIndicator.transform()));
    }

    // Runs once analytics and the screens exist but before any manager does, so the hook can use
    // the former and must not reach for the latter.
    if (setup_.beforeManagers) setup_.beforeManagers();
    engine::GameObject& managers = w.CreateGameObject("Managers");
    auto& gameManager = w.CreateGameObject("GameManager", &managers.transform()).AddComponent<GameManager>();
    auto& levelManager = w.CreateGameObject("LevelManager", &managers.transform()).AddComponent<LevelManager>();
    auto& hostageManager = w.CreateGameObject("HostageManager", &managers.transform()).AddComponent<HostageManager>();
    auto& input = w.CreateGameObject("InputHandler", &managers.transform()).AddComponent<InputHandler>();
    auto& keyManager = w.CreateGameObject("KeyManager", &managers.transform()).AddComponent<KeyManager>();
    engine::GameObject& effects = w.CreateGameObject("Effects", &managers.transform());
    auto& bubbles = effects.AddComponent<BubblesManager>();
    auto& saved = effects.AddComponent<SavedHostagesManager>();
    WireBubbles(bubbles, saved, hostageManager);
    input_ = &input;

    // LevelCopies counts the Level components below this object, so level copies have to be
    // parented here to be counted.
    levelParent_ = &w.CreateGameObject("Levels");
    levelParent_->transform().SetPosition({0, 1, 2});
    levelManager.levels = levelTemplates_;
    levelManager.levelsWithoutTutotials = poolTemplates_;
    levelManager.levelParent = levelParent_;
    levelManager.keyManager = &keyManager;
    keyManager.keysIndicator = &keysIndicator;
    levelManager.debug = setup_.debug;
    levelManager.debugLevel = setup_.debugLevel;

    gameManager.sceneUI = &sceneUI;
    gameManager.levelManager = &levelManager;
    gameManager.inputHandler = &input;
    gameManager.hostageManager = &hostageManager;
    gameManager.bubblesManager = &bubbles;
    gameManager.savedHostagesManager = &saved;
    engine::GameObject& fireworks = w.CreateGameObject("Fireworks", &effects.transform());
    gameManager.fireworksParticleSystem = &fireworks.AddComponent<engine::ParticleSystem>();
    gameManager.fireworksHidePosition = &w.CreateGameObject("FireworksHidden");
    gameManager.fireworksHidePosition->transform().SetPosition({0, -30, 0});
    gameManager.fireworksShowPosition = &w.CreateGameObject("FireworksShown");
    gameManager.fireworksShowPosition->transform().SetPosition({0, 4, 0});
}

// As the scene file sets them up: a camera, bubble templates under a canvas container, a saved figure with
// its bubble point and three create spots.
void GameSceneTest::WireBubbles(BubblesManager& bubbles, SavedHostagesManager& saved, HostageManager& tally) {
    // Runs inside the construction scope of BuildScene and relies on world_ being set. The tally
    // passed in is the same HostageManager that the game manager gets, so both work from one
    // count.
    engine::World& w = *world_;
    engine::GameObject& eye = w.CreateGameObject("Camera");
    eye.transform().SetPosition({0, 0, -17});
    bubbles.camera = &eye.AddComponent<engine::Camera>();
    bubbles.offset = {0, 0.2f, 0};
    engine::GameObject& canvas = w.CreateGameObject("BubbleCanvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& container = w.CreateGameObject("Bubbles", &canvas.transform());
    auto& area = container.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size make the container fill its parent canvas.
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    bubbles.bubblesContainer = &container;
    // The returned pointer stays good after the lambda ends because the world owns the template
    // object. Alpha 0 means a copy starts out invisible.
    const auto bubbleTemplate = [&w](const char* name) {
        engine::GameObject& root = w.CreateTemplateObject(name);
        root.AddComponent<engine::RectTransform>();
        auto& group = root.AddComponent<engine::CanvasGroup>();
        group.SetAlpha(0.0f);
        auto& bubble = root.AddComponent<Bubble>();
        bubble.canvasGroup = &group;
        return &bubble;
    };
    bubbles.helpMeBubblePrefab = bubbleTemplate("HelpMeBubble");
    bubbles.savedBubblePrefab = bubbleTemplate("SavedBubble");
    bubbles.savedHostagesManager = &saved;

    engine::GameObject& figure = w.CreateTemplateObject("SavedFigure");
    auto& savedHostage = figure.AddComponent<SavedHostage>();
    // One setup for each type value from 0 to 6, with the other fields left at their defaults. A
    // type with a higher value would have no entry, so the bound has to grow with the enum.
    for (int type = 0; type < 7; ++type) {
        CustomHostageSetup setup;
        setup.HostageType = static_cast<Enums::Customization::HostageType>(type);
        savedHostage.customHostageSetups.push_back(setup);
    }
    engine::GameObject& point = w.CreateTemplateObject("BubblePoint", &figure.transform());
    point.transform().SetLocalPosition({0, 1.8f, 0});
    savedHostage.point = &point.AddComponent<BubblePoint>();
    saved.savedHostagePrefab = &savedHostage;
    // The spots lie at x = -2, 0 and 2 and y = -11; with the lifting height at -8.8 a figure rises
    // 2.2 units.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& spot = w.CreateGameObject("CreatePoint" + std::to_string(i));
        spot.transform().SetPosition({kCreatePointX[i], kCreatePointY, -1.7f});
        saved.createPoints.emplace_back(&spot);
    }
    saved.liftingHeight = kLiftingHeight;
    saved.hostageManager = &tally;
}

void GameSceneTest::Frames(int count) {
    for (int i = 0; i < count; ++i) world_->Tick(kFrame);
}

// Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under a whole number
// loses no frame: 1 second gives 50 frames, while 0.005 seconds gives 0.25 + 0.5 = 0.75 and so
// none.
void GameSceneTest::Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }

// Raises the event directly, without pointer input and without ticking a frame.
void GameSceneTest::BeginAim() { input_->OnPlayerReady.Invoke(); }

// A negative count saves every hostage, 0 saves none, and a count above the number present saves
// all there are. A failed assertion returns from this helper only, so the calling test goes on.
void GameSceneTest::SaveHostages(int count) {
    Level* level = Levels().CurrentLevelContainer();
    ASSERT_NE(level, nullptr);
    int saved = 0;
    for (Hostage* hostage : level->gameObject().GetComponentsInChildren<Hostage>()) {
        if (count >= 0 && saved == count) break;
        Hostages().RemoveHostage(hostage);
        ++saved;
    }
}

void GameSceneTest::DamageHostage() {
    Level* level = Levels().CurrentLevelContainer();
    ASSERT_NE(level, nullptr);
    Hostage* hostage = level->GetComponentInChildren<Hostage>();
    ASSERT_NE(hostage, nullptr);
    // Raised on the hostage itself, so the game reacts through whatever is subscribed to that
    // event.
    hostage->OnHostageDamaged.Invoke();
}

void GameSceneTest::Click(Button* button) {
    ASSERT_NE(button, nullptr);
    // The handler is called directly with default event data, so no hit test decides whether the
    // button could be reached on screen.
    button->OnPointerClick(engine::PointerEventData{});
}

// No frame is ticked here; a test that needs the effects of later frames must advance them itself.
void GameSceneTest::WinLevel() {
    BeginAim();
    SaveHostages();
}

void GameSceneTest::NextLevel() {
    Click(Ui().CompleteScreen()->NextLevelButton());
    Frames(1);
}

// These accessors dereference without a null check, so they are for use after Launch.
GameManager& GameSceneTest::Manager() const { return *GameManager::Instance(); }
LevelManager& GameSceneTest::Levels() const { return *LevelManager::Instance(); }
HostageManager& GameSceneTest::Hostages() const { return *Manager().HostageManager(); }
SceneUI& GameSceneTest::Ui() const { return *Manager().sceneUI; }

std::string GameSceneTest::LiveLevel() const {
    const Level* level = Levels().CurrentLevelContainer();
    return level ? level->gameObject().Name() : "";
}

size_t GameSceneTest::LevelCopies() const {
    return levelParent_->GetComponentsInChildren<Level>(true).size();
}

int32_t GameSceneTest::Stored(const char* key, int32_t defaultValue) const {
    return engine::Prefs::GetInt(key, defaultValue);
}

// The store is bound as soon as the fixture exists, so a test can also plant progress before its
// first Launch. Saving at once puts the value in the file.
void GameSceneTest::Store(const char* key, int32_t value) {
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}

std::vector<std::string> GameSceneTest::LevelStartReports() const {
    // The word after `label` in a report line.
    const auto field = [](const std::string& line, std::string_view label) {
        // The label must include its trailing space, or the word found would be empty. For
        // "levelName: 2 levelDiff: 1" the two calls give "2" and "1", and the report reads "2 1".
        const size_t at = line.find(label);
        if (at == std::string::npos) return std::string();
        const size_t begin = at + label.size();
        // For the last word no space follows, and the huge length that results is cut by substr to
        // the end of the line. A missing label gives an empty string.
        return line.substr(begin, line.find(' ', begin) - begin);
    };
    std::vector<std::string> reports;
    for (const engine::LogLine& line : capture_.Lines()) {
        if (!line.text.starts_with("Analytics - LevelStart:")) continue;
        reports.push_back(field(line.text, "levelName: ") + " " + field(line.text, "levelDiff: "));
    }
    return reports;
}

size_t GameSceneTest::ReportCount(const char* name) const {
    // The closing colon keeps a name from also matching longer names that begin with it.
    const std::string prefix = std::string("Analytics - ") + name + ":";
    size_t count = 0;
    for (const engine::LogLine& line : capture_.Lines()) if (line.text.starts_with(prefix)) ++count;
    return count;
}

// Values come in the order they were journalled, and those from before a Relaunch stay in the
// list. A value that is not a string makes get throw; States works the same way.
std::vector<std::string> GameSceneTest::Haptics() const {
    std::vector<std::string> out;
    for (const nlohmann::json& v : run_.Journal("haptic")) out.push_back(v.get<std::string>());
    return out;
}

std::vector<std::string> GameSceneTest::States() const {
    std::vector<std::string> out;
    for (const nlohmann::json& v : run_.Journal("state")) out.push_back(v.get<std::string>());
    return out;
}

}  // namespace game::test
