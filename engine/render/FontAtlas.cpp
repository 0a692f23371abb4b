/*
 * Opens two font faces and turns characters into cells of a distance field packed in one texture.
 * GetGlyph is the way in: it answers from the cache or has Rasterise render the character large,
 * measure each pixel's distance to the outline, halve the result and store it where Place finds
 * room. Load has to succeed first, since without a face GetGlyph caches an empty glyph for good.
 * Glyphs are never evicted, so the atlas only fills up, and a character that finds no room keeps
 * its advance but has no quad.
 */
#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

constexpr const char* kFaceFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr float kInfinity = 1e20f;

// Squared distance transform of one row (Felzenszwalb and Huttenlocher): d[q] = min over p of
// (q - p)² + f[p].
void DistanceTransform1d(const float* f, int n, float* d, int* v, float* z) {
    // Each p gives a parabola of height f[p] at its lowest point. The first loop builds their
    // lower envelope: v holds the parabolas that take part, and v[k] is lowest between z[k] and
    // z[k + 1].
    int k = 0;
    v[0] = 0;
    z[0] = -kInfinity;
    z[1] = kInfinity;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        for (;;) {
            const int p = v[k];
            // Where parabolas p and q cross. With f[0] = 0 and f[5] = 9 that is (9 + 25) / 10 =
            // 3.4, so p = 0 is lower up to 3 and q = 5 from 4 on. A crossing at or before z[k]
            // means v[k] is hidden, and it is dropped.
            s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) /
                static_cast<float>(2 * (q - p));
            if (s > z[k] || k == 0) break;
            --k;
        }
        // The loop ends with s this low only at k == 0: q is then lowest everywhere and the
        // envelope starts again from it.
        if (s <= z[k]) {
            v[0] = q;
            z[0] = -kInfinity;
            z[1] = kInfinity;
            k = 0;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInfinity;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// Distance in pixels from every pixel to the nearest pixel where `feature` holds.
std::vector<float> DistanceTo(const std::vector<uint8_t>& feature, int width, int height) {
    const int n = std::max(width, height);
    std::vector<float> grid(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.0f : kInfinity;
    // z has one entry more than the others because n parabolas have n + 1 borders.
    std::vector<float> f(static_cast<size_t>(n)), d(static_cast<size_t>(n)), z(static_cast<size_t>(n) + 1);
    std::vector<int> v(static_cast<size_t>(n));
    auto at = [&](int x, int y) -> float& {
        return grid[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    };
    // Columns first, then rows over their result. The values stay squared until the end, as the
    // transform needs them so: a feature 4 rows and 3 columns away gives 16, then 9 + 16 = 25, and
    // the root is 5.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) f[static_cast<size_t>(y)] = at(x, y);
        DistanceTransform1d(f.data(), height, d.data(), v.data(), z.data());
        for (int y = 0; y < height; ++y) at(x, y) = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) f[static_cast<size_t>(x)] = at(x, y);
        DistanceTransform1d(f.data(), width, d.data(), v.data(), z.data());
        for (int x = 0; x < width; ++x) at(x, y) = std::sqrt(d[static_cast<size_t>(x)]);
    }
    return grid;
}

uint64_t GlyphKey(FontStyle style, char32_t c) {
    // A char32_t fills the low 32 bits at most, so the style above them cannot clash with it.
    return (static_cast<uint64_t>(style) << 32) | c;
}

}  // namespace

FontAtlas::FontAtlas() : atlas_(kAtlasSize, kAtlasSize, Bitmap::Format::Alpha8) {}

FontAtlas::~FontAtlas() {
    // The faces must be closed before TTF_Quit shuts the library down.
    for (TTF_Font*& font : fonts_) {
        if (font) TTF_CloseFont(font);
        font = nullptr;
    }
    if (ttfStarted_) TTF_Quit();
}

bool FontAtlas::Load() {
    if (Loaded()) return true;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Log::Error("text: cannot start SDL_ttf: {}", TTF_GetError());
            return false;
        }
        ttfStarted_ = true;
    }
    for (int i = 0; i < 2; ++i) {
        std::string looked;
        for (const std::filesystem::path& dir :
             {Paths::AssetDir() / "fonts", std::filesystem::path(kSystemFontDir)}) {
            const std::filesystem::path file = dir / kFaceFiles[i];
            looked += (looked.empty() ? "" : ", ") + file.string();
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) continue;
            fonts_[i] = TTF_OpenFont(file.string().c_str(), kRasterSize);
            if (fonts_[i]) break;
            Log::Error("{}: cannot open the font: {}", file.string(), TTF_GetError());
        }
        if (!fonts_[i]) {
            Log::Error("text: no usable {} (looked at {}); labels are not drawn", kFaceFiles[i], looked);
            // Loaded looks at the first face only, so a missing second face has to close the first
            // one too, or a failed load would pass for a good one.
            for (TTF_Font*& font : fonts_) {
                if (font) TTF_CloseFont(font);
                font = nullptr;
            }
            return false;
        }
        // Hinting snaps outlines to the raster size's pixel grid, which the scaled distance field would show.
        TTF_SetFontHinting(fonts_[i], TTF_HINTING_NONE);
        TTF_SetFontKerning(fonts_[i], 1);
        const float em = static_cast<float>(kRasterSize);
        metrics_[i].ascent = static_cast<float>(TTF_FontAscent(fonts_[i])) / em;
        // SDL_ttf gives the descent as a negative number; the sign is turned to match Metrics.
        metrics_[i].descent = static_cast<float>(-TTF_FontDescent(fonts_[i])) / em;
        metrics_[i].lineHeight = static_cast<float>(TTF_FontLineSkip(fonts_[i])) / em;
    }
    return true;
}

TTF_Font* FontAtlas::Face(FontStyle style) const {
    return fonts_[static_cast<int>(style)];
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(FontStyle style, char32_t character) {
    const uint64_t key = GlyphKey(style, character);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    if (TTF_Font* face = Face(style)) {
        if (TTF_GlyphIsProvided32(face, character)) {
            glyph = Rasterise(style, character);
        } else {
            // Shares the substitute's cell rather than drawing it again.
            const char32_t substitute = TTF_GlyphIsProvided32(face, 0xFFFD) ? 0xFFFD : U'?';
            // The recursion goes one level deep: the substitute is either provided by the face or
            // equal to the character itself, which stops here with an empty glyph.
            if (character != substitute) glyph = GetGlyph(style, substitute);
        }
    }
    // Empty results are stored as well, so a failure is not tried again. Map nodes do not move
    // when the table grows, so references handed out earlier stay valid.
    return glyphs_.emplace(key, glyph).first->second;
}

float FontAtlas::Kerning(FontStyle style, char32_t left, char32_t right) {
    TTF_Font* face = Face(style);
    if (!face) return 0.0f;
    // From raster pixels to em: -8 becomes -0.0625, which is -2 at font size 32.
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(face, left, right)) /
           static_cast<float>(kRasterSize);
}

bool FontAtlas::Place(int width, int height, glm::ivec2& corner) {
    constexpr int kGap = 1;  // keeps linear filtering from reading a neighbour
    // Glyphs fill a shelf from left to right. One of width 60 at x = 2000 would end past 2048, so
    // a new shelf starts at x = 1, below the tallest glyph of the old one.
    if (shelf_.x + width + kGap > kAtlasSize) {
        shelf_ = {kGap, shelf_.y + shelfHeight_ + kGap};
        shelfHeight_ = 0;
    }
    if (width + 2 * kGap > kAtlasSize || shelf_.y + height + kGap > kAtlasSize) return false;
    corner = shelf_;
    shelf_.x += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return true;
}

FontAtlas::Glyph FontAtlas::Rasterise(FontStyle style, char32_t character) {
    TTF_Font* face = Face(style);
    const float em = static_cast<float>(kRasterSize);
    Glyph glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, character, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
    glyph.advance = static_cast<float>(advance) / em;

    SDL_Surface* surface = TTF_RenderGlyph32_Blended(face, character, SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) return glyph;
    SDL_LockSurface(argb);
    auto alpha = [&](int x, int y) {
        // Rows are stepped by pitch, as a surface may pad them. In ARGB8888 the alpha is the top
        // byte of the 32-bit value on either byte order.
        const auto* row = static_cast<const uint8_t*>(argb->pixels) + static_cast<ptrdiff_t>(y) * argb->pitch;
        uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<ptrdiff_t>(x) * 4, 4);
        return static_cast<uint8_t>(pixel >> 24);
    };
    // The pen sits at column max(0, -minx) of the rendered line, on the row of the font's ascent.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alpha(x, y) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) {
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        return glyph;  // a blank: advance only
    }
    // The high-resolution cell: the inked box plus the spread, rounded up to even for the halving.
    const int w = ((x1 - x0 + 1 + 2 * kSpread) + 1) & ~1;
    const int h = ((y1 - y0 + 1 + 2 * kSpread) + 1) & ~1;
    std::vector<uint8_t> inside(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    // Starts as all blank, so the margin around the ink counts as outside.
    std::vector<uint8_t> outside(inside.size(), 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t i = static_cast<size_t>(y - y0 + kSpread) * static_cast<size_t>(w) +
                             static_cast<size_t>(x - x0 + kSpread);
            const bool ink = alpha(x, y) >= 128;
            inside[i] = ink;
            outside[i] = !ink;
        }
    }
    const int penColumn = std::max(0, -minx);
    const int baselineRow = TTF_FontAscent(face);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);

    const std::vector<float> toInk = DistanceTo(inside, w, h);
    const std::vector<float> toBlank = DistanceTo(outside, w, h);
    const int cw = w / 2;
    const int ch = h / 2;
    glm::ivec2 corner;
    if (!Place(cw, ch, corner)) {
        // Logged once; full_ keeps later failures quiet.
        if (!full_) Log::Warning("text: the glyph atlas is full; further characters are not drawn");
        full_ = true;
        return glyph;
    }
    for (int y = 0; y < ch; ++y) {
        uint8_t* row = atlas_.Row(corner.y + y) + corner.x;
        for (int x = 0; x < cw; ++x) {
            float sum = 0;
            // Averages the 2 by 2 raster pixels under one atlas pixel, k / 2 picking the row and k
            // % 2 the column.
            for (int k = 0; k < 4; ++k) {
                const size_t i = static_cast<size_t>(2 * y + k / 2) * static_cast<size_t>(w) +
                                 static_cast<size_t>(2 * x + k % 2);
                // Positive outside the ink, negative inside, zero on the outline (half a pixel from either).
                sum += inside[i] ? 0.5f - toBlank[i] : toInk[i] - 0.5f;
            }
            // The outline lands on 0.5, stored as 128. A mean of 8 pixels outside gives 0.5 - 8 /
            // 32 = 0.25, stored as 64, and 16 pixels or more reach 0 outside and 255 inside.
            const float value = 0.5f - (sum / 4.0f) / (2.0f * static_cast<float>(kSpread));
            row[x] = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }
    atlas_.MarkChanged();

    const float atlasSize = static_cast<float>(kAtlasSize);
    // The quad starts kSpread pixels left of and above the ink so that the field around it fits.
    // With the baseline on row 119 and ink from row 26, the top is (119 - 26 + 16) / 128 = 0.85 em
    // up.
    glyph.offset = {static_cast<float>(x0 - penColumn - kSpread) / em,
                    static_cast<float>(baselineRow - y0 + kSpread) / em};
    // Uses the raster size w by h, since em is measured there; the texture coordinates below use
    // the halved cell.
    glyph.size = {static_cast<float>(w) / em, static_cast<float>(h) / em};
    glyph.uvMin = glm::vec2(corner) / atlasSize;
    glyph.uvMax = glm::vec2(corner + glm::ivec2(cw, ch)) / atlasSize;
    return glyph;
}

}  // namespace engine
