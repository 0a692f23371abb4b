/*
 * Checks that the buffer holds a whole picture, copies it without alpha into a second buffer and
 * has stb write that as a PNG.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::filesystem::path& file, const ScreenPixels& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() < static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 4) {
        Log::Error("{}: no picture to write", file.string());
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(pixels.width) * static_cast<size_t>(pixels.height) * 3);
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            // At counts y from the top while the rows are stored bottom up, so the copy also flips
            // the picture: at height 100, y 0 reads stored row 99.
            const uint8_t* src = pixels.At(x, y);
            uint8_t* dst =
                rgb.data() +
                (static_cast<size_t>(y) * static_cast<size_t>(pixels.width) + static_cast<size_t>(x)) * 3;
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    std::error_code ec;
    // An error here is not reported on its own; the write below then fails and logs.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 3, rgb.data(),
                        pixels.width * 3)) {
        Log::Error("{}: cannot write the screenshot", file.string());
        return false;
    }
    return true;
}

}  // namespace engine
