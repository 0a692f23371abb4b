/*
 * Creates zero-filled bitmaps, each with its own id counting from 1.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>

namespace engine {
namespace {

uint64_t NextBitmapId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

// Sizes below 1 become 1, and pixels_ is sized from the clamped members.
Bitmap::Bitmap(int width, int height, Format format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(Channels()),
              0),
      id_(NextBitmapId()) {}

}  // namespace engine
