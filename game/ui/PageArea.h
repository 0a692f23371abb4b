#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// Marks one page of the shop's tabs; the shop finds its pages by this id.
class PageArea : public engine::Component {
    ENGINE_TYPE(PageArea, engine::Component)

public:
    int32_t Id = 0;

    static void DeclareFields(engine::FieldList<PageArea>& f);
};

}  // namespace game
