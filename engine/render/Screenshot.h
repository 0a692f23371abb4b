#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// An RGBA picture as read back from the screen: rows bottom to top (as GL gives them).
struct ScreenPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // The pixel at (x, y) counted from the top left, as a picture viewer shows it.
    const uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                   4;
    }
};

// Writes the picture as an opaque PNG (top row first); logs and returns false when the file cannot be
// written.
bool WritePng(const std::filesystem::path& file, const ScreenPixels& pixels);

}  // namespace engine
