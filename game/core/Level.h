#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class Key;
class Player;

// The root component of every level template. LevelManager keeps one live copy; the level's other parts
// (player, key, hostages) are reached through it.
class Level final : public engine::Component {
    ENGINE_TYPE(Level, engine::Component)

public:
    // Optional; when unset, looked up among the level's active descendants on first use and kept.
    engine::Ref<game::Player> player;
    // Optional the same way; a level may have none.
    engine::Ref<game::Key> key;
    // Where play happens, relative to the level's root: xMin, yMin, xMax, yMax on the plane of the throws.
    // Its sides and bottom are the edges of the picture on a phone (the camera's frame, a little wider): a
    // freed hostage that leaves it is lost; its top is the edge below the interface, which the dotted path
    // and the level's objects stay under (tools/assetgen/levels.py checks them).
    glm::vec4 playArea{-5.9f, -9.0f, 5.9f, 6.3f};

    // Raised when the copy starts, in the frame after it was built.
    engine::Event<> OnLevelLoaded;

    game::Player* Player();
    game::Key* Key();
    // playArea in world coordinates, for the level where it stands now.
    glm::vec4 WorldPlayArea() const;
    // Where the level's thrower lets a throw go now: its weapon's shoot point, else the thrower itself, else
    // the level's root.
    glm::vec3 ThrowOrigin();

    // Raises OnLevelLoaded, then switches the key off unless the level counter is a multiple of 3.
    void Start() override;
    // Start has run: the copy's objects are dressed from then on.
    bool Started() const { return started; }

    static void DeclareFields(engine::FieldList<Level>& f);

private:
    bool started = false;
};

}  // namespace game
