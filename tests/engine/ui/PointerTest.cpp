/*
 * Exercises pointer routing from queued input to handlers: a press and release go in, the world
 * ticks, and the probes' log shows which element received what. Two overlapping buttons are set up
 * so that a test can change one property, such as sibling order, blocking, scale or canvas order,
 * and see whether Front or Back answers. The log is shared and grows across taps, so a test clears
 * it before checking a fresh sequence. Some tests also ask the EventSystem directly what lies
 * under the pointer.
 */
#include "UiFixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UiPointer : public UiFixture {
protected:
    // Two overlapping buttons: Back at (500, 900), Front (a later sibling) at (550, 900), both 200 wide.
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    // Back covers x 400..600 and Front 450..650, both y 800..1000, so x 525 is inside both and x
    // 420 in Back alone.
    const glm::vec2 overlap{525, 900};
    const glm::vec2 backOnly{420, 900};

    // The base must run first, because it creates the canvas that Button parents to. Making Front
    // second is what puts it on top.
    void SetUp() override {
        UiFixture::SetUp();
        back = &Button("Back", {500, 900}, 200);
        front = &Button("Front", {550, 900}, 200);
    }
};

TEST_F(UiPointer, TopmostElementTakesThePress) {
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
    events.clear();
    Tap(backOnly);
    EXPECT_THAT(events, ElementsAre("Back.Down", "Back.Up", "Back.Click"));
    events.clear();
    Tap({50, 50});
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(UiPointer, SiblingOrderDecidesWhatIsOnTop) {
    // First sibling means bottom of the stack, so Back now wins the shared area.
    front->transform().SetAsFirstSibling();
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Back.Down", "Back.Up", "Back.Click"));
}

TEST_F(UiPointer, WhatDoesNotBlockRaysLetsThePointerThrough) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> change;
    };
    const Case cases[] = {
        {"group not blocking", [](GameObject& g) { g.AddComponent<CanvasGroup>().SetBlocksRaycasts(false); }},
        {"not a raycast target", [](GameObject& g) { g.GetComponent<Image>()->SetRaycastTarget(false); }},
        {"image disabled", [](GameObject& g) { g.GetComponent<Image>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& g) { g.SetActive(false); }},
        {"parent group not blocking",
         [](GameObject& g) {
             // Slips a group between the canvas and Front, so the setting has to be inherited. The
             // group is created after Back, so Front would still be on top if it blocked.
             GameObject& parent = g.world().CreateGameObject("Screen", g.transform().Parent());
             parent.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             g.transform().SetParent(&parent.transform());
         }},
    };
    for (const Case& c : cases) {
        // Retires the previous canvas with its buttons, which would otherwise stay in the same
        // world and catch the tap. SetUp then builds a new set and repoints front and back at it.
        canvasObject->SetActive(false);
        SetUp();
        c.change(*front);
        Tap(overlap);
        EXPECT_THAT(events, ElementsAre("Back.Down", "Back.Up", "Back.Click")) << c.name;
        events.clear();
    }
}

TEST_F(UiPointer, TransparentButBlockingStillCatches) {
    // Visibility and blocking are separate: alpha 0 hides the button but leaves it catching the
    // pointer.
    front->AddComponent<CanvasGroup>().SetAlpha(0);
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

TEST_F(UiPointer, NonInteractableGroupSwallowsThePointer) {
    GameObject& screen = world.CreateGameObject("Screen", &canvasObject->transform());
    auto& group = screen.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    front->transform().SetParent(&screen.transform());
    // Press and release are ticked separately here so that the hover state can be read while the
    // pointer is held down.
    input.QueueDown(overlap);
    world.Tick(0.02f);
    EXPECT_TRUE(world.Service<EventSystem>().IsPointerOverUI());
    input.QueueUp(overlap);
    world.Tick(0.02f);
    EXPECT_THAT(events, IsEmpty());  // not Back's either: the front element is in the way

    // Making the group interactable again shows that the flag, not the new parent, silenced Front.
    group.SetInteractable(true);
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

TEST_F(UiPointer, ClickNeedsPressAndReleaseOnTheSameElement) {
    input.QueueDown(overlap);
    world.Tick(0.02f);
    input.QueueMove(backOnly);
    input.QueueUp(backOnly);
    world.Tick(0.02f);
    // The release goes to the pressed element wherever the pointer is; no click anywhere.
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Back.Move"));
    events.clear();

    // The reverse case: the press at (50, 50) lands on nothing, so the release over Front has no
    // pressed element to go to and Front sees a Move alone.
    input.QueueDown({50, 50});
    world.Tick(0.02f);
    input.QueueMove(overlap);
    input.QueueUp(overlap);
    world.Tick(0.02f);
    EXPECT_THAT(events, ElementsAre("Front.Move"));
}

TEST_F(UiPointer, CancelledTouchReleasesWithoutClick) {
    input.QueueDown(overlap);
    world.Tick(0.02f);
    input.QueueCancel();
    world.Tick(0.02f);
    // To polled input a cancel still counts as the button going up; the touch phase is what tells
    // it from a normal release.
    EXPECT_TRUE(input.GetMouseButtonUp());
    EXPECT_EQ(input.PrimaryTouchPhase(), TouchPhase::Canceled);
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up"));
}

TEST_F(UiPointer, EventsGoToTheNearestHandlerAbove) {
    // A label image inside the front button, with no handler of its own: the button gets the click.
    RectTransform& icon = Element("Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}, front);
    icon.gameObject().AddComponent<Image>();
    // Front's centre, inside the icon's x range of 525..575, so the icon is the topmost hit.
    Tap({550, 900});
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

TEST_F(UiPointer, HitTestFollowsScaleAndRotation) {
    // Front spans x 450..650; squeezed to a tenth of its width it no longer covers the overlap.
    front->transform().SetLocalScale({0.1f, 1, 1});
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Back.Down", "Back.Up", "Back.Click"));
    events.clear();

    // A flat bar (y 890..910) beside Back, then turned upright (x 540..560, y 800..1000).
    const glm::vec2 besideBack{640, 900};
    const glm::vec2 aboveBar{550, 995};
    front->transform().SetLocalScale({1, 0.1f, 1});
    Tap(besideBack);
    Tap(aboveBar);
    EXPECT_THAT(events,
                ElementsAre("Front.Down", "Front.Up", "Front.Click", "Back.Down", "Back.Up", "Back.Click"));
    events.clear();
    front->transform().SetLocalEulerAngles({0, 0, 90});
    Tap(besideBack);
    Tap(aboveBar);
    // The tap at x 640 now misses both buttons, so these three events come from the one at (550,
    // 995).
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

TEST_F(UiPointer, PointerOverInterfaceIsTheFramesSnapshot) {
    // Named with an underscore because events is already the fixture's log.
    auto& events_ = world.Service<EventSystem>();
    input.QueueMove(backOnly);
    world.Tick(0.02f);
    EXPECT_TRUE(events_.IsPointerOverUI());
    EXPECT_EQ(events_.PointerOverObject(), back);
    // Captions do not catch the pointer, so the play field under a label stays aimable.
    RectTransform& label = Element("Label", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
    label.gameObject().AddComponent<Text>().SetText("LEVEL 1");
    input.QueueMove({100, 100});
    world.Tick(0.02f);
    EXPECT_FALSE(events_.IsPointerOverUI());
    // IsOverUI tests the given point when called, whereas IsPointerOverUI reports what the last
    // tick found.
    EXPECT_FALSE(events_.IsOverUI({100, 100}));

    // A button that hides itself on the press still counts as under the pointer for the rest of the frame.
    auto& group = back->AddComponent<CanvasGroup>();
    input.QueueDown(backOnly);
    world.Tick(0.02f);
    group.SetBlocksRaycasts(false);  // as a handler would
    EXPECT_TRUE(events_.IsPointerOverUI());
    EXPECT_FALSE(events_.IsOverUI(backOnly));
    // The next tick takes a new snapshot, which sees that Back no longer blocks.
    world.Tick(0.02f);
    EXPECT_FALSE(events_.IsPointerOverUI());
}

TEST_F(UiPointer, TapTargetsTheVisibleElementOfAName) {
    // Made first and not blocking, so the lookup has to pass over it and return the second
    // "Close".
    GameObject& hidden = Button("Close", {100, 100}, 80);
    hidden.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Button("Close", {900, 1500}, 80);
    EXPECT_EQ(FindElementScreenCenter(world, "Close"), glm::vec2(900, 1500));
    // Once both catch the pointer, the one made first is returned.
    hidden.GetComponent<CanvasGroup>()->SetBlocksRaycasts(true);
    EXPECT_EQ(FindElementScreenCenter(world, "Close"), glm::vec2(100, 100));
    EXPECT_EQ(FindElementScreenCenter(world, "Nothing"), std::nullopt);

    // Front's centre (550, 900) also lies within Back, so the tap still depends on Front being on
    // top.
    Tap(*FindElementScreenCenter(world, "Front"));
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

TEST_F(UiPointer, LaterCanvasOnTopAndSortingOrderWins) {
    GameObject& overlayRoot = world.CreateGameObject("Overlay");
    auto& overlay = overlayRoot.AddComponent<Canvas>();
    // Covers x 475..575 on the second canvas, so the overlap point at 525 is inside all three
    // buttons.
    Button("Popup", {525, 900}, 100, &overlayRoot);
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Popup.Down", "Popup.Up", "Popup.Click"));
    events.clear();
    // A lower order sinks the whole overlay beneath the first canvas, although it was created
    // later.
    overlay.SetSortingOrder(-1);
    Tap(overlap);
    EXPECT_THAT(events, ElementsAre("Front.Down", "Front.Up", "Front.Click"));
}

}  // namespace
}  // namespace engine::test
