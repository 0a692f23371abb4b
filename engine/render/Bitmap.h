#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A picture in memory for the backends to upload: one byte per pixel (coverage or distance, as the glyph
// atlas keeps) or four (RGBA, straight alpha). Rows run top to bottom. Like Mesh, backends key their copy
// on Id() and upload again when Version() moves on.
class Bitmap {
public:
    enum class Format { Alpha8, Rgba8 };

    Bitmap(int width, int height, Format format);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    Format GetFormat() const { return format_; }
    int Channels() const { return format_ == Format::Alpha8 ? 1 : 4; }
    uint8_t* Pixels() { return pixels_.data(); }
    const uint8_t* Pixels() const { return pixels_.data(); }
    uint8_t* Row(int y) {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_ * Channels());
    }

    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    int width_;
    int height_;
    Format format_;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
