#pragma once

#include <cstdint>

namespace game {

// The game's states, owned by GameManager.
enum class GameState : int32_t {
    Main = 0,      // the level is loaded and waits for the first aim
    Game = 1,      // the level is being played
    Complete = 2,  // every hostage was saved
    Losing = 3,    // a hostage was lost
};

// "Main", "Game", "Complete", "Losing": how the run journal names a state.
constexpr const char* GameStateName(GameState state) {
    switch (state) {
        case GameState::Main: return "Main";
        case GameState::Game: return "Game";
        case GameState::Complete: return "Complete";
        case GameState::Losing: return "Losing";
    }
    return "?";
}

}  // namespace game
