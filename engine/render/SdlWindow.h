#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace engine {

class Input;

// The window's remembered shape: its windowed size in window units and whether it was left fullscreen.
// Kept as JSON in the config folder; a missing or broken file gives the defaults (a broken one with a
// warning naming it).
struct WindowSettings {
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr int kMinimumSize = 180;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool fullscreen = false;

    static WindowSettings Load(const std::filesystem::path& file);
    bool Save(const std::filesystem::path& file) const;
};

// What a batch of window events asks of the loop.
struct WindowEvents {
    bool quit = false;
    // Set when focus was gained (true) or lost (false); minimising counts as losing it.
    std::optional<bool> focus;
};

// Window-unit point (origin top left, y down) to Input screen pixels (drawable pixels, origin bottom
// left), for windows whose drawable is larger than the window (high-DPI).
glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize);

// A resizable, high-DPI aware SDL window with an OpenGL 3.3 core context, vsync where the driver has it.
// Its pointer events (left mouse button, first finger) feed Input in drawable pixels, and the keys Input
// knows (Escape, the back key, arrows, Enter, Space, Tab) its key presses; F11 and Alt+Enter toggle desktop
// fullscreen.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Logs why and returns false when there is no display or no suitable GL context.
    bool Init(const WindowSettings& settings, const char* title);
    void Shutdown();

    // Drains SDL's event queue; pointer events go to input, whose screen size follows the drawable.
    WindowEvents PollEvents(Input& input);
    void Swap();

    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);
    bool Vsync() const { return vsync_; }
    // The display's refresh rate in Hz, 0 when unknown.
    int RefreshRate() const;
    // The size to remember: the windowed size also while fullscreen.
    WindowSettings Settings() const;

    // A message box for an error a player must see before any window opens (a game started from a menu has
    // no terminal); false when there is no display to show it on.
    static bool ShowError(const char* title, const std::string& message);

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool sdlStarted_ = false;
    glm::ivec2 windowedSize_{WindowSettings::kDefaultWidth, WindowSettings::kDefaultHeight};
    glm::ivec2 windowedPosition_{0};
    int64_t finger_ = -1;  // the touch that drives the pointer, -1 when none
};

}  // namespace engine
