#pragma once

#include "engine/core/Ref.h"
#include "game/gameplay/BubblePoint.h"
#include "game/ui/CanvasGroupBased.h"

namespace game {

// A speech bubble on the interface canvas that fades in and out and follows a point of the scene; the
// bubbles manager moves it. Its text and pictures are in its template.
class Bubble final : public CanvasGroupBased {
    ENGINE_TYPE(Bubble, CanvasGroupBased)

public:
    game::BubblePoint* BubblePoint() const { return bubblePoint.Get(); }
    void SetBubblePoint(game::BubblePoint* point) { bubblePoint = point; }

private:
    engine::Ref<game::BubblePoint> bubblePoint;
};

}  // namespace game
