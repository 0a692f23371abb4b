/*
 * Turns UTF-8 text into textured quads placed in a box. Build decodes the text into chars_,
 * BreakLines cuts that into ranges in lines_, and Build then walks the ranges with a pen to emit
 * the quads. Line widths are measured in em and multiplied by the font size only at placement.
 * BreakLines appends to lines_ and reads chars_, so both must be reset first.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07u;
        } else {
            // A stray continuation byte or a lead of 0xF8 and above costs one replacement per
            // byte.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t j = 1;
        for (; j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= text.size()) break;
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xC0) != 0x80) break;
            c = (c << 6) | (next & 0x3Fu);
        }
        // Skips the lead and the continuation bytes accepted so far, but not the byte that broke
        // the sequence: E2 41 gives U+FFFD and then "A".
        if (j <= static_cast<size_t>(extra)) {
            out.push_back(kReplacement);
            i += j;
            continue;
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        const bool valid = c >= kMinimum[extra] && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
        out.push_back(valid ? c : kReplacement);
        i += j;
    }
    return out;
}

float TextLayout::Advance(FontAtlas& atlas, FontStyle style, size_t index) const {
    return atlas.GetGlyph(style, chars_[index]).advance;
}

void TextLayout::BreakLines(FontAtlas& atlas, const TextLayoutSettings& settings, float boxWidth) {
    const FontStyle style = settings.style;
    // Width in em of chars [first, end), trailing blanks left out.
    auto width = [&](size_t first, size_t end) {
        while (end > first && chars_[end - 1] == U' ') --end;
        float w = 0;
        for (size_t i = first; i < end; ++i) {
            w += Advance(atlas, style, i);
            if (i > first) w += atlas.Kerning(style, chars_[i - 1], chars_[i]);
        }
        return w;
    };
    // The box width in em, to compare with glyph advances: 300 units at font size 48 give 6.25.
    const float limit = settings.fontSize > 0 ? boxWidth / settings.fontSize : 0.0f;
    size_t paragraph = 0;
    // The <= lets a text that ends in a newline have its empty last line: "a\n" gives the ranges
    // [0, 1) and [2, 2).
    while (paragraph <= chars_.size()) {
        size_t end = chars_.find(U'\n', paragraph);
        if (end == std::u32string::npos) end = chars_.size();
        size_t start = paragraph;
        size_t lastSpace = std::u32string::npos;
        float w = 0;
        for (size_t i = start; i < end; ++i) {
            float advance = Advance(atlas, style, i) +
                            (i > start ? atlas.Kerning(style, chars_[i - 1], chars_[i]) : 0.0f);
            // A space never starts a new line, so blanks may hang over the edge. Requiring i >
            // start leaves at least one character on each wrapped line, however narrow the box.
            if (settings.wrap && i > start && chars_[i] != U' ' && w + advance > limit) {
                const bool atSpace = lastSpace != std::u32string::npos && lastSpace > start;
                const size_t cut = atSpace ? lastSpace : i;
                lines_.push_back({start, cut, width(start, cut)});
                start = atSpace ? lastSpace + 1 : i;
                lastSpace = std::u32string::npos;
                // The characters between the cut and i move to the new line and are measured
                // again, without kerning against the old one. With advances of 1 em, no kerning
                // and a limit of 4, "ab cd" breaks at "d": the line "ab" is stored, start becomes
                // 3 and w restarts at 1 for "c".
                w = width(start, i);
                advance = Advance(atlas, style, i) +
                          (i > start ? atlas.Kerning(style, chars_[i - 1], chars_[i]) : 0.0f);
            }
            if (chars_[i] == U' ') lastSpace = i;
            w += advance;
        }
        lines_.push_back({start, end, width(start, end)});
        paragraph = end + 1;
    }
}

void TextLayout::Build(FontAtlas& atlas, std::string_view text, glm::vec2 boxMin, glm::vec2 boxMax,
                       const TextLayoutSettings& settings) {
    chars_ = DecodeUtf8(text);
    lines_.clear();
    quads_.clear();
    size_ = {0.0f, 0.0f};
    if (chars_.empty() || settings.fontSize <= 0 || !atlas.Loaded()) return;
    BreakLines(atlas, settings, boxMax.x - boxMin.x);

    const float size = settings.fontSize;
    const FontAtlas::Metrics& m = atlas.GetMetrics(settings.style);
    // From the first line's ascent to the last line's descent, with a line step between
    // neighbours: three lines count two steps. BreakLines stores at least one line, so the
    // subtraction cannot wrap.
    const float blockHeight =
        (m.ascent + m.descent + m.lineHeight * static_cast<float>(lines_.size() - 1)) * size;
    const float boxHeight = boxMax.y - boxMin.y;
    // With a box 100 high, a block of 40 and alignment 0.5, the top lies 40 + 30 = 70 above the
    // box's bottom.
    const float blockTop = boxMin.y + blockHeight + settings.alignment.y * (boxHeight - blockHeight);
    float baseline = blockTop - m.ascent * size;
    float widest = 0;
    for (const Line& line : lines_) {
        const float lineWidth = line.width * size;
        widest = std::max(widest, lineWidth);
        float pen = boxMin.x + settings.alignment.x * ((boxMax.x - boxMin.x) - lineWidth);
        for (size_t i = line.first; i < line.end; ++i) {
            if (i > line.first) pen += atlas.Kerning(settings.style, chars_[i - 1], chars_[i]) * size;
            const FontAtlas::Glyph& g = atlas.GetGlyph(settings.style, chars_[i]);
            // A glyph without width, such as a blank, gets no quad but still moves the pen.
            if (g.size.x > 0) {
                const glm::vec2 topLeft{pen + g.offset.x * size, baseline + g.offset.y * size};
                quads_.push_back({{topLeft.x, topLeft.y - g.size.y * size},
                                  {topLeft.x + g.size.x * size, topLeft.y},
                                  g.uvMin,
                                  g.uvMax});
            }
            pen += g.advance * size;
        }
        baseline -= m.lineHeight * size;
    }
    size_ = {widest, blockHeight};
}

}  // namespace engine
