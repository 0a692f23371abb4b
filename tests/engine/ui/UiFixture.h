/*
 * Gives the UI tests a world with a canvas, helpers to place elements and buttons, and a way to
 * tap the screen. Input is queued in screen pixels and takes effect when the world ticks; handlers
 * on the hit button then append to a shared event log, which tests compare as text. On the default
 * 1080 by 1920 screen the canvas scale is 1, so tap points and element positions use the same
 * numbers.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// Records the pointer events it receives as "Object.Event".
class PointerProbe : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerMoveHandler {
    ENGINE_TYPE(PointerProbe, Component)
public:
    // Not owned; it must outlive the events sent to this probe. While it is null, events are
    // dropped.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override { Add("Down"); }
    void OnPointerUp(const PointerEventData&) override { Add("Up"); }
    void OnPointerClick(const PointerEventData&) override { Add("Click"); }
    void OnPointerMove(const PointerEventData&) override { Add("Move"); }

private:
    void Add(const char* what) {
        if (log) log->push_back(gameObject().Name() + "." + what);
    }
};

// A world with one canvas on a screen of the given size.
class UiFixture : public ::testing::Test {
protected:
    World world;
    // Initialised from world, so it has to stay declared after it.
    Input& input = world.Service<Input>();
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> events;

    void SetUp() override { MakeCanvas({1080, 1920}); }

    // The screen size is set before the canvas is created. Calling this again adds another canvas
    // and repoints both pointers; the earlier one stays in the world.
    void MakeCanvas(glm::vec2 screen) {
        input.SetScreenSize(screen);
        canvasObject = &world.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    // An element with a RectTransform under `parent` (the canvas when null).
    RectTransform& Element(std::string_view name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                           glm::vec2 anchoredPosition, glm::vec2 sizeDelta, GameObject* parent = nullptr) {
        // With a null parent the canvas must already exist, so MakeCanvas has to come first.
        GameObject& go = world.CreateGameObject(name, &(parent ? parent : canvasObject)->transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(anchoredPosition);
        rt.SetSizeDelta(sizeDelta);
        return rt;
    }

    // A centred square button with an image and a probe.
    GameObject& Button(std::string_view name, glm::vec2 center, float size, GameObject* parent = nullptr) {
        // Both anchors sit at the parent's lower-left corner and the pivot is central, so center
        // is measured from that corner.
        RectTransform& rt = Element(name, {0, 0}, {0, 0}, {0.5f, 0.5f}, center, {size, size}, parent);
        rt.gameObject().AddComponent<Image>();
        rt.gameObject().AddComponent<PointerProbe>().log = &events;
        return rt.gameObject();
    }

    // Queues both halves before ticking twice, so callers can read the complete sequence from
    // events on return.
    void Tap(glm::vec2 screen) {
        input.QueueDown(screen);
        input.QueueUp(screen);
        world.Tick(0.02f);
        world.Tick(0.02f);
    }
};

}  // namespace engine::test
