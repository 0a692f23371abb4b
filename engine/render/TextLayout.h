#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/FontAtlas.h"

namespace engine {

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding goes on after it.
std::u32string DecodeUtf8(std::string_view text);

struct GlyphQuad {
    glm::vec2 min{0.0f};  // bottom left, in the units of the layout box
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas coordinates of the top left corner
    glm::vec2 uvMax{0.0f};
};

struct TextLayoutSettings {
    float fontSize = 48.0f;
    FontStyle style = FontStyle::Regular;
    // Where the block of lines sits in the box: x 0 left .. 1 right, y 0 bottom .. 1 top.
    glm::vec2 alignment{0.5f, 0.5f};
    // Break lines at spaces (a word wider than the box breaks between characters) to fit the box width.
    bool wrap = true;
};

// Lines of text laid out in a box (y up). "\n" always breaks. Text wider or taller than the box overflows
// it, placed by the alignment.
class TextLayout {
public:
    // Replaces the quads with those of `text` in the box [boxMin, boxMax].
    void Build(FontAtlas& atlas, std::string_view text, glm::vec2 boxMin, glm::vec2 boxMax,
               const TextLayoutSettings& settings);

    const std::vector<GlyphQuad>& Quads() const { return quads_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    // The width of the widest line and the height of the block, in box units.
    glm::vec2 Size() const { return size_; }

private:
    struct Line {
        size_t first = 0;  // range in chars_
        size_t end = 0;
        float width = 0.0f;
    };
    float Advance(FontAtlas& atlas, FontStyle style, size_t index) const;
    void BreakLines(FontAtlas& atlas, const TextLayoutSettings& settings, float boxWidth);

    std::u32string chars_;
    std::vector<Line> lines_;
    std::vector<GlyphQuad> quads_;
    glm::vec2 size_{0.0f};
};

}  // namespace engine
