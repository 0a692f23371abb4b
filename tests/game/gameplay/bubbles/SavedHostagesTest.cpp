/*
 * Runs the whole game scene to check what follows a rescue: figures that rise at numbered spots,
 * and the speech bubbles over waiting hostages and risen figures. A test launches a level, starts
 * aiming, removes hostages through the hostage manager and then advances time, reading the results
 * from the two managers. Times are picked just before and just after each expected change. Bubbles
 * are compared in screen space with the camera's projection of their scene point.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Bubble.h"
#include "game/gameplay/BubblePoint.h"
#include "game/gameplay/BubblesManager.h"
#include "game/gameplay/Hostage.h"
#include "game/gameplay/HostageManager.h"
#include "game/gameplay/SavedHostage.h"
#include "game/gameplay/SavedHostagesManager.h"
#include "game/ui/GameScreen.h"
#include "game/ui/SceneUI.h"
#include "support/GameSceneTest.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class SavedHostagesTest : public GameSceneTest {
protected:
    SavedHostagesManager& Saved() const { return *Manager().savedHostagesManager; }
    BubblesManager& Bubbles() const { return *Manager().bubblesManager; }
    std::vector<Hostage*> LevelHostages() const {
        return Levels().CurrentLevelContainer()->gameObject().GetComponentsInChildren<Hostage>();
    }
    // Where the camera shows a bubble's point, and where the bubble is.
    glm::vec2 Projected(const Bubble& bubble) const {
        // The offset is added in world space before projecting, so its size in pixels depends on
        // the camera. This reads the bubble's point, so it must not be called once that point has
        // been destroyed.
        const glm::vec3 p = Bubbles().camera->WorldToScreenPoint(bubble.BubblePoint()->transform().Position() + Bubbles().offset);
        return {p.x, p.y};
    }
    // Counts error lines only, which lets a test prove that a complaint is made once and not on
    // each frame or for each hostage.
    size_t ErrorsAbout(std::string_view what) const {
        size_t count = 0;
        for (const engine::LogLine& line : capture_.Lines()) {
            count += line.level == engine::LogLevel::Error && line.text.find(what) != std::string::npos ? 1u : 0u;
        }
        return count;
    }
    static glm::vec2 At(const Bubble& bubble) { return bubble.GetComponent<engine::RectTransform>()->ScreenPosition(); }
};

// Saved in the order B, A, C: figures at spots 0, 1 and 2 in that order, each rising to the lifting height
// over 0.5 s under the live level, announced as soon as it is placed.
TEST_F(SavedHostagesTest, FiguresRiseAtTheSpotsInTheOrderOfSaving) {
    Launch({.hostages = 3});
    BeginAim();
    std::vector<SavedHostage*> surfaced;
    // Added before the first removal, as the announcements come during the removals themselves.
    Saved().OnSavedHostageSurfaced.Add(engine::HandlerKey::Of(this, 1), [&](SavedHostage* f) { surfaced.push_back(f); });
    const std::vector<Hostage*> hostages = LevelHostages();
    ASSERT_THAT(hostages, SizeIs(3));
    // The pointers were collected beforehand and each is used once, so the indices keep their
    // meaning while hostages are being removed.
    for (Hostage* h : {hostages[1], hostages[0], hostages[2]}) Hostages().RemoveHostage(h);
    const std::vector<SavedHostage*> figures = Saved().SavedHostages();
    ASSERT_THAT(figures, SizeIs(3));
    // No frame has run since the removals, so equality here shows that the announcement is
    // immediate and in list order.
    EXPECT_EQ(surfaced, figures);
    EXPECT_EQ(Saved().CurrentCreatePointNumber(), 3);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at = figures[static_cast<size_t>(i)]->transform().Position();
        EXPECT_EQ(at, glm::vec3(kCreatePointX[i], kCreatePointY, -1.7f));
        EXPECT_EQ(figures[static_cast<size_t>(i)]->transform().Parent(), &Levels().CurrentLevelContainer()->transform());
    }
    // Just past the middle of the 0.5 s rise. The two bounds rule out a figure that has not moved
    // yet as well as one that jumped to the top; the next wait brings the total to 0.56 s.
    Seconds(0.26f);
    const float halfway = figures[0]->transform().Position().y;
    EXPECT_GT(halfway, kCreatePointY + 0.5f);
    EXPECT_LT(halfway, kLiftingHeight - 0.1f);
    Seconds(0.3f);
    for (int i = 0; i < 3; ++i) {
        // Exact equality is meant: the rise has to end on the height itself, without overshoot or
        // a small remainder.
        EXPECT_EQ(figures[static_cast<size_t>(i)]->transform().Position(), glm::vec3(kCreatePointX[i], kLiftingHeight, -1.7f));
    }
}

TEST_F(SavedHostagesTest, AReturnToMainClearsTheFiguresSavedBubblesAndSpots) {
    Launch({.hostages = 2});
    BeginAim();
    // The list is fetched anew for each removal, so index 0 means the first hostage still in the
    // level, here and in the second removal below.
    Hostages().RemoveHostage(LevelHostages()[0]);
    // Covers the 0.5 s rise, after which the saved bubble appears.
    Seconds(0.6f);
    ASSERT_THAT(Bubbles().SavedBubbles(), SizeIs(1));
    // Held as Ref, which turns false when its object is destroyed; a raw pointer could not be
    // asked that after the level change.
    const engine::Ref<SavedHostage> figure = Saved().SavedHostages()[0];
    const engine::Ref<Bubble> bubble = Bubbles().SavedBubbles()[0];
    Hostages().RemoveHostage(LevelHostages()[0]);  // the level is won
    NextLevel();
    EXPECT_FALSE(figure);
    EXPECT_FALSE(bubble);
    EXPECT_THAT(Saved().SavedHostages(), IsEmpty());
    EXPECT_THAT(Bubbles().SavedBubbles(), IsEmpty());
    EXPECT_EQ(Saved().CurrentCreatePointNumber(), 0);
    Frames(2);
    BeginAim();
    Hostages().RemoveHostage(LevelHostages()[0]);
    // With the spot number back at 0, the next save takes the first spot instead of the third.
    EXPECT_EQ(Saved().SavedHostages()[0]->transform().Position().x, kCreatePointX[0]) << "the first spot again";
}

TEST_F(SavedHostagesTest, ARestartRemovesEveryFigureAndBubbleAtOnce) {
    Launch({.hostages = 2});
    Seconds(2.1f);
    ASSERT_THAT(Bubbles().HelpMeBubbles(), SizeIs(2));
    BeginAim();
    Hostages().RemoveHostage(LevelHostages()[0]);
    Seconds(0.6f);
    // One reference of each kind is taken before the click, because the lists are emptied and
    // could not tell whether the objects themselves went.
    const engine::Ref<SavedHostage> figure = Saved().SavedHostages()[0];
    const engine::Ref<Bubble> help = Bubbles().HelpMeBubbles()[0];
    const engine::Ref<Bubble> saved = Bubbles().SavedBubbles()[0];
    Click(Ui().GameScreen()->RestartButton());
    Frames(1);
    EXPECT_FALSE(figure);
    EXPECT_FALSE(help);
    EXPECT_FALSE(saved);
    EXPECT_THAT(Bubbles().HelpMeBubbles(), IsEmpty());
    EXPECT_EQ(Bubbles().BubblePointCount(), 0u);
}

// Help-me bubbles come 2 s after the start screen, one per hostage, over its head; they go 2 s later and stay
// listed, hidden.
TEST_F(SavedHostagesTest, HelpMeBubblesShowOverTheHostagesForTwoSecondsAfterTwo) {
    Launch({.hostages = 3});
    // Together with the next wait this brackets the 2 s delay: nothing at 1.9 s, all three at 2.1
    // s.
    Seconds(1.9f);
    EXPECT_THAT(Bubbles().HelpMeBubbles(), IsEmpty());
    Seconds(0.2f);
    const std::vector<Bubble*> bubbles = Bubbles().HelpMeBubbles();
    ASSERT_THAT(bubbles, SizeIs(3));
    const std::vector<Hostage*> hostages = LevelHostages();
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(bubbles[i]->IsShown());
        EXPECT_EQ(bubbles[i]->BubblePoint(), hostages[i]->GetComponentInChildren<BubblePoint>());
        // The bubbles live in the UI container and not under the hostages, so their place has to
        // be worked out from the projection.
        EXPECT_EQ(bubbles[i]->transform().Parent(), &Bubbles().bubblesContainer->transform());
        EXPECT_NEAR(glm::distance(At(*bubbles[i]), Projected(*bubbles[i])), 0.0f, 0.01f);
    }
    // Now 4.1 s in, past the 2 s delay and the 2 s of showing.
    Seconds(2.0f);
    ASSERT_THAT(Bubbles().HelpMeBubbles(), SizeIs(3));
    for (Bubble* b : Bubbles().HelpMeBubbles()) EXPECT_FALSE(b->IsShown());
}

TEST_F(SavedHostagesTest, ALevelWithoutBubblePointsShowsNoHelpMeBubble) {
    Launch({.hostages = 0});
    // Longer than the delay and the showing time together, so a late bubble or a late error would
    // be caught. Having no hostages is a normal case and must not be logged as an error.
    Seconds(4.5f);
    EXPECT_THAT(Bubbles().HelpMeBubbles(), IsEmpty());
    EXPECT_EQ(ErrorsAbout("Bubble"), 0u);
}

// The saved bubble comes once the figure has risen, over the figure, for 1 s; it follows its point.
TEST_F(SavedHostagesTest, ASavedBubbleShowsOverTheRisenFigureForOneSecond) {
    Launch({.hostages = 1});
    BeginAim();
    Hostages().RemoveHostage(LevelHostages()[0]);
    // Stops short of the 0.5 s rise; the next 0.06 s crosses it.
    Seconds(0.46f);
    EXPECT_THAT(Bubbles().SavedBubbles(), IsEmpty());
    Seconds(0.06f);
    ASSERT_THAT(Bubbles().SavedBubbles(), SizeIs(1));
    Bubble& bubble = *Bubbles().SavedBubbles()[0];
    SavedHostage& figure = *Saved().SavedHostages()[0];
    EXPECT_EQ(bubble.BubblePoint(), figure.BubblePoint());
    EXPECT_TRUE(bubble.IsShown());
    // Moving the figure carries its point along; one frame is then needed for the bubble to catch
    // up.
    figure.transform().SetPosition(figure.transform().Position() + glm::vec3(1, 0.5f, 0));
    Frames(1);
    EXPECT_NEAR(glm::distance(At(bubble), Projected(bubble)), 0.0f, 0.01f) << "it follows its point";
    Seconds(1.0f);
    EXPECT_FALSE(bubble.IsShown());
}

// However the window is shaped, and whatever part of it the camera draws into, the bubble stands on the
// screen point of its scene point; once the point has gone it stays where it was.
TEST_F(SavedHostagesTest, ABubbleStaysOnItsPointInAnyWindowShapeAndStopsWhenThePointGoes) {
    Launch({.hostages = 1});
    Seconds(2.1f);
    ASSERT_THAT(Bubbles().HelpMeBubbles(), SizeIs(1));
    Bubble& bubble = *Bubbles().HelpMeBubbles()[0];
    engine::Input& input = world_->Service<engine::Input>();
    // The window size in pixels, and the camera's part of it as x, y, width and height in
    // fractions. A rect starting at 0.08 with height 0.92 leaves out 192 of 2400 pixels.
    struct Shape {
        glm::vec2 screen;
        glm::vec4 rect;
    };
    for (const Shape& shape : {Shape{{1080, 1920}, {0, 0, 1, 1}}, Shape{{1080, 2400}, {0, 0.08f, 1, 0.92f}},
                               Shape{{1920, 1080}, {0, 0, 1, 1}}, Shape{{2400, 1080}, {0, 0.12f, 1, 0.88f}}}) {
        input.SetScreenSize(shape.screen);
        Bubbles().camera->rect = shape.rect;
        Frames(1);
        const glm::vec2 at = At(bubble);
        EXPECT_NEAR(glm::distance(at, Projected(bubble)), 0.0f, 0.01f) << shape.screen.x << "x" << shape.screen.y;
        EXPECT_GT(at.x, 0.0f);
        EXPECT_LT(at.x, shape.screen.x);
    }
    const glm::vec2 before = At(bubble);
    world_->Destroy(bubble.BubblePoint()->gameObject());
    Frames(1);
    // The camera moves after the point has gone. A bubble that still projected a remembered
    // position would shift here, so an unchanged place shows that following has stopped.
    Bubbles().camera->transform().SetPosition({3, 0, -17});
    Frames(2);
    EXPECT_EQ(At(bubble), before);
}

TEST_F(SavedHostagesTest, WithoutACameraTheBubblesSaySoOnceAndShowNothing) {
    // Cleared before the first frame, so no bubble can have been made with a camera.
    Launch({.hostages = 2, .beforeFirstFrame = [this] { Manager().bubblesManager->camera = nullptr; }});
    Seconds(2.5f);
    BeginAim();
    Hostages().RemoveHostage(LevelHostages()[0]);
    // By now both kinds of bubble have come due, the help-me ones after 2 s and the saved one
    // after the rise, yet they share a single error.
    Seconds(1.0f);
    EXPECT_THAT(Bubbles().HelpMeBubbles(), IsEmpty());
    EXPECT_THAT(Bubbles().SavedBubbles(), IsEmpty());
    EXPECT_THAT(Saved().SavedHostages(), SizeIs(1)) << "the figure still rises";
    EXPECT_EQ(ErrorsAbout("BubblesManager"), 1u);
    EXPECT_TRUE(capture_.Contains("BubblesManager on \"Effects\": camera is not set"));
}

TEST_F(SavedHostagesTest, ASaveBeyondTheLastSpotSaysSoOnceAndMakesNoFigure) {
    // One spot for three saves: the first takes spot 0, the second finds no spot 1 and reports it,
    // and the third is refused silently.
    Launch({.hostages = 3, .beforeFirstFrame = [this] { Manager().savedHostagesManager->createPoints.resize(1); }});
    BeginAim();
    for (Hostage* h : LevelHostages()) Hostages().RemoveHostage(h);
    EXPECT_THAT(Saved().SavedHostages(), SizeIs(1));
    EXPECT_EQ(ErrorsAbout("SavedHostagesManager"), 1u);
    EXPECT_TRUE(capture_.Contains("no create point 1"));
}

}  // namespace
}  // namespace game::test
