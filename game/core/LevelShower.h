#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class Level;

// An editor-side list of level templates; nothing happens with it at run time.
class LevelShower final : public engine::Component {
    ENGINE_TYPE(LevelShower, engine::Component)

public:
    std::vector<engine::Ref<Level>> Levels;

    static void DeclareFields(engine::FieldList<LevelShower>& f);
};

}  // namespace game
