/*
 * Owns the SDL window and its GL context, and turns SDL's events into calls on Input. Init builds
 * the window from WindowSettings, PollEvents drains the event queue, Swap shows the drawn frame,
 * and Settings gives back what Save can store. Positions leave here in drawable pixels counted
 * from the bottom left, whatever SDL delivers. windowedSize_ is shared by Init, SetFullscreen,
 * PollEvents and Settings, and must hold the windowed shape even while the window is fullscreen.
 * Shutdown copes with a half-finished Init, which relies on it for its failure paths.
 */
#include "engine/render/SdlWindow.h"

#include <algorithm>
#include <fstream>

#include <SDL.h>
#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetFile.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Gl.h"

namespace engine {
namespace {

// Keys without a mapping give nullopt, and PollEvents drops them. Shift turns Tab into a key of
// its own, so Input need not know about modifiers.
std::optional<Key> KeyOf(SDL_Keycode key, Uint16 mod) {
    switch (key) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return (mod & KMOD_SHIFT) ? Key::BackTab : Key::Tab;
        default: return std::nullopt;
    }
}

// Held arrows and tabs step on as the system repeats them; a held Escape or Enter acts once.
bool Repeats(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right || key == Key::Tab ||
           key == Key::BackTab;
}

glm::vec2 ToVec(glm::ivec2 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

}  // namespace

WindowSettings WindowSettings::Load(const std::filesystem::path& file) {
    WindowSettings settings;
    std::error_code ec;
    // A file that does not exist is no error: the defaults apply without a warning.
    if (!std::filesystem::exists(file, ec)) return settings;
    std::vector<std::string> errors;
    const std::optional<nlohmann::json> read = ReadAssetJson(file, file.string(), errors, kMaxSettingsFileBytes);
    if (!read) {
        for (const std::string& e : errors) Log::Warning("{}; the window opens at its default size", e);
        return {};
    }
    const nlohmann::json& doc = *read;
    // A missing key keeps the default and still counts as good; only a present but unusable value
    // gives false.
    auto dimension = [&](const char* key, int& out) {
        if (!doc.contains(key)) return true;
        const auto& v = doc[key];
        // The range is checked in 64 bits before narrowing: 4294968096 would otherwise wrap to 800
        // and pass as a valid width.
        if (!v.is_number_integer() || v.get<int64_t>() < kMinimumSize || v.get<int64_t>() > 16384)
            return false;
        out = v.get<int>();
        return true;
    };
    if (!doc.is_object()) {
        Log::Warning("{}: not a JSON object; the window opens at its default size", file.string());
        return {};
    }
    bool ok = dimension("width", settings.width) && dimension("height", settings.height);
    if (doc.contains("fullscreen")) {
        if (doc["fullscreen"].is_boolean())
            settings.fullscreen = doc["fullscreen"].get<bool>();
        else
            ok = false;
    }
    if (!ok) {
        Log::Warning(
            "{}: width and height must be whole numbers from {} to 16384 and fullscreen a boolean; "
            "the window opens at its default size",
            file.string(), kMinimumSize);
        // One bad value drops them all, since settings may already be half filled; a fresh object
        // has every default.
        return {};
    }
    return settings;
}

bool WindowSettings::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << nlohmann::json{{"width", width}, {"height", height}, {"fullscreen", fullscreen}}.dump(2) << '\n';
    // Closing flushes what is still buffered, so a full disk shows up in the stream state tested
    // next.
    out.close();
    if (!out) {
        Log::Warning("{}: cannot remember the window size", file.string());
        return false;
    }
    return true;
}

// Flips y and scales from window units to drawable pixels, which differ on high-DPI displays. With
// a window of 800x600 and a drawable of 1600x1200, (100, 50) becomes (200, 1100).
glm::vec2 WindowToScreen(glm::vec2 point, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    // At least 1 in each direction, so the zero size reported without a window does not divide by
    // zero.
    const glm::vec2 window = glm::max(ToVec(windowSize), glm::vec2(1.0f));
    const glm::vec2 scale = ToVec(drawableSize) / window;
    return {point.x * scale.x, (window.y - point.y) * scale.y};
}

bool SdlWindow::ShowError(const char* title, const std::string& message) {
    // With no parent window given, the message can be shown even when opening the window has
    // failed.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, message.c_str(), nullptr) == 0;
}

SdlWindow::~SdlWindow() {
    Shutdown();
}

bool SdlWindow::Init(const WindowSettings& settings, const char* title) {
    // Touches come as finger events and the mouse as mouse events; neither is copied into the other, so a
    // tap is not seen twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("cannot open a window: {}", SDL_GetError());
        return false;
    }
    // Set only after SDL_Init succeeds, so Shutdown never quits subsystems this window did not
    // start.
    sdlStarted_ = true;
    gl::RequestContext();
    // SDL reads the GL attributes when it creates the window, so they have to be set before that.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);

    // Remembered here as the shape to return to, with sizes below the minimum raised to it.
    windowedSize_ = {std::max(settings.width, WindowSettings::kMinimumSize),
                     std::max(settings.height, WindowSettings::kMinimumSize)};
    // Fullscreen is entered after creation, through SetFullscreen, so the window really covers the display.
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedSize_.x,
                               windowedSize_.y, flags);
    if (!window_) {
        // Software GL may have no multisampled visual; ask again without.
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
        window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedSize_.x,
                                   windowedSize_.y, flags);
    }
    if (!window_) {
        Log::Error("cannot open a window: {}", SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, WindowSettings::kMinimumSize, WindowSettings::kMinimumSize);
    if (settings.fullscreen) SetFullscreen(true);
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::Error("cannot create an {} context: {}", gl::kApiName, SDL_GetError());
        Shutdown();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Adaptive vsync first (a late frame tears rather than waiting a whole refresh), then plain vsync.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    const glm::ivec2 drawable = DrawableSize();
    Log::Info("window {}x{} (drawable {}x{}){}{}", WindowSize().x, WindowSize().y, drawable.x, drawable.y,
              Fullscreen() ? ", fullscreen" : "", vsync_ ? ", vsync" : "");
    return true;
}

// Takes things down in reverse order: the context, its window, then SDL. Each member is reset, so
// a second call, such as the destructor's after an explicit one, does nothing.
void SdlWindow::Shutdown() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) {
        // SDL counts the users of each subsystem, so this gives up only this window's share.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // The last user of SDL also lets it release what it keeps process-wide (its D-Bus connection).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    sdlStarted_ = false;
}

glm::ivec2 SdlWindow::DrawableSize() const {
    glm::ivec2 size{0};
    if (window_) SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 SdlWindow::WindowSize() const {
    glm::ivec2 size{0};
    if (window_) SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP is several bits that include plain SDL_WINDOW_FULLSCREEN, so the
// whole mask is compared; a non-zero test would also accept the other fullscreen mode.
bool SdlWindow::Fullscreen() const {
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == Fullscreen()) return;
    // SDL reports the new size at once, but only a window manager resizes the window; without one (a bare
    // X server) the drawable kept its old size while the frame was laid out for the new one. Sizing the
    // window ourselves, to the display before and back to its windowed shape after, holds either way.
    if (fullscreen) {
        // Size and position must be saved before the window is stretched over the display, or
        // leaving fullscreen would restore the display's shape.
        windowedSize_ = WindowSize();
        SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
        SDL_Rect display{};
        // SDL gives a negative index when it cannot tell the display; the first one is used then.
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0) {
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
        }
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen {}: {}", fullscreen ? "on" : "off", SDL_GetError());
    }
    if (!fullscreen) {
        // Comes after fullscreen is switched off, so the size and position apply to the window in
        // its normal state.
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
        SDL_SetWindowPosition(window_, windowedPosition_.x, windowedPosition_.y);
    }
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    // 0 stands for an unknown rate, so callers must not divide by it unchecked.
    if (!window_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

WindowSettings SdlWindow::Settings() const {
    WindowSettings s;
    // In fullscreen the window's own size is the display's, so the remembered one is reported; a
    // later start then still has a sensible window to go back to.
    const glm::ivec2 size = Fullscreen() ? windowedSize_ : WindowSize();
    s.width = std::max(size.x, WindowSettings::kMinimumSize);
    s.height = std::max(size.y, WindowSettings::kMinimumSize);
    s.fullscreen = Fullscreen();
    return s;
}

void SdlWindow::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

WindowEvents SdlWindow::PollEvents(Input& input) {
    WindowEvents events;
    const glm::ivec2 windowSize = WindowSize();
    const glm::ivec2 drawable = DrawableSize();
    // Input gets the size before any position is queued, and again after the loop, because an
    // event in it may have resized the window.
    input.SetScreenSize(ToVec(drawable));
    auto mouse = [&](int x, int y) {
        return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, windowSize, drawable);
    };
    auto finger = [&](float x, float y) {
        // SDL gives touches as fractions of the window from the top left. On a 1600x1200 drawable,
        // (0.25, 0.25) becomes (400, 900).
        return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        // Later focus events overwrite earlier ones, so the caller sees the state
                        // after the last of them.
                        events.focus = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        events.focus = false;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The resize caused by entering fullscreen is ignored, as it would
                        // overwrite the size to return to.
                        if (!Fullscreen()) windowedSize_ = {e.window.data1, e.window.data2};
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keycode key = e.key.keysym.sym;
                const bool altEnter =
                    (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
                // Repeats are left out, or holding the keys would flip the window back and forth.
                if (!e.key.repeat && (key == SDLK_F11 || altEnter)) SetFullscreen(!Fullscreen());
                // Alt+Enter ends here, repeats included, so the switch does not also press Enter
                // in the interface.
                if (altEnter) break;
                if (const auto k = KeyOf(key, e.key.keysym.mod); k && (!e.key.repeat || Repeats(*k))) {
                    input.QueueKey(*k);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events made from touches are skipped as well, since the finger events
                // already report them.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    input.QueueDown(mouse(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                    input.QueueUp(mouse(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) input.QueueMove(mouse(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                // One finger acts as the pointer. Others that land meanwhile are ignored, and
                // their moves and lifts fail the id checks below.
                if (finger_ < 0) {
                    finger_ = e.tfinger.fingerId;
                    input.QueueDown(finger(e.tfinger.x, e.tfinger.y));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == finger_) input.QueueMove(finger(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == finger_) {
                    input.QueueUp(finger(e.tfinger.x, e.tfinger.y));
                    // Frees the pointer for the next finger that lands; one already down stays
                    // ignored until it is lifted and put down again.
                    finger_ = -1;
                }
                break;
            default:
                break;
        }
    }
    input.SetScreenSize(ToVec(DrawableSize()));
    return events;
}

}  // namespace engine
