#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"

namespace game {

// One colour theme of the levels. Every colour is white until the theme's author sets it.
struct ColorSet {
    static constexpr const char* kTypeName = "ColorSet";

    // For the theme's author only; nothing reads it.
    std::string Name;
    engine::Color Wall;
    engine::Color ObjectMount;
    engine::Color ReboundObject;
    // The saved-hostage figures.
    engine::Color Hostage;
    // Kept with the theme; no part of the game paints with the two rope colours.
    engine::Color RopeFirstColor;
    engine::Color RopeSecondColor;
    // Background shows these crossed: its top takes BackgroundBottomColor and its bottom BackgroundTopColor.
    engine::Color BackgroundTopColor;
    engine::Color BackgroundBottomColor;
    engine::Color TrajectoryColor;

    static void DeclareFields(engine::FieldList<ColorSet>& f);
};

}  // namespace game
