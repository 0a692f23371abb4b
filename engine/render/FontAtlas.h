#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "engine/render/Bitmap.h"

struct _TTF_Font;

namespace engine {

enum class FontStyle { Regular = 0, Bold = 1 };

// Every glyph the interface draws, rendered once through SDL2_ttf into one signed-distance atlas, so text
// stays sharp at any size and scale (a tweened punch, a fullscreen window) from a single texture.
// Measurements are in em: multiply by the font size.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 offset{0.0f};  // top left corner of the quad from the pen on the baseline (y up)
        glm::vec2 size{0.0f};    // quad size; zero for blanks
        glm::vec2 uvMin{0.0f};   // atlas corner of the quad's top left
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;
    };
    struct Metrics {
        float ascent = 0.93f;
        float descent = 0.24f;  // below the baseline, positive
        float lineHeight = 1.16f;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Opens the faces (DejaVu Sans and DejaVu Sans Bold, from fonts/ in the asset folder or the
    // fonts-dejavu-core package); false, with the places looked at in the log, when a face is missing.
    bool Load();
    bool Loaded() const { return fonts_[0] != nullptr; }

    // Rasterised into the atlas on first use. A character the font lacks shows as U+FFFD (or "?").
    const Glyph& GetGlyph(FontStyle style, char32_t character);
    float Kerning(FontStyle style, char32_t left, char32_t right);
    const Metrics& GetMetrics(FontStyle style) const { return metrics_[static_cast<int>(style)]; }

    const Bitmap& Texture() const { return atlas_; }
    size_t GlyphCount() const { return glyphs_.size(); }

    // The em size glyphs are rasterised at before the distance field halves it.
    static constexpr int kRasterSize = 128;
    // Pixels of distance each side of an outline the field can tell apart, at the raster size.
    static constexpr int kSpread = 16;
    static constexpr int kAtlasSize = 2048;

private:
    _TTF_Font* Face(FontStyle style) const;
    Glyph Rasterise(FontStyle style, char32_t character);
    bool Place(int width, int height, glm::ivec2& corner);

    _TTF_Font* fonts_[2] = {nullptr, nullptr};
    Metrics metrics_[2];
    std::unordered_map<uint64_t, Glyph> glyphs_;
    Bitmap atlas_;
    glm::ivec2 shelf_{1, 1};  // where the next glyph goes on the current shelf
    int shelfHeight_ = 0;
    bool full_ = false;
    bool ttfStarted_ = false;
};

}  // namespace engine
