#pragma once

#include <vector>

#include "engine/assets/DataAsset.h"
#include "game/props/ColorSet.h"

namespace game {

// A list of authored colour themes kept as a data asset (data/themes/*.json), so the themes are edited in
// one file rather than inside the game scene. ColorManager takes them in after its own.
class ColorThemes : public engine::DataAsset {
    ENGINE_TYPE(ColorThemes, engine::DataAsset)

public:
    std::vector<game::ColorSet> colorSet;

    static void DeclareFields(engine::FieldList<ColorThemes>& f);
};

}  // namespace game
