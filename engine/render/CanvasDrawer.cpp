/*
 * Walks the interface items collected for a frame and appends their vertices, triangle indices and
 * batches to the draw list. The constructor hands the render system a callback into Build, which
 * routes an item to AddImage or AddText. Both call UseBatch before AddPolygon, and that order
 * matters: AddPolygon writes its index count into the last batch and takes for granted that there
 * is one. Shapes are worked out in element units and become screen pixels only through the item's
 * matrix.
 */
#include "engine/render/CanvasDrawer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Just under half an 8-bit step (1/510), so an alpha this small rounds to 0 in an 8-bit channel.
constexpr float kInvisibleAlpha = 1.0f / 512.0f;

glm::vec2 AlignmentOf(TextAlignment a) {
    // The index is read as row * 3 + column, rows from the top: 5 is row 1, column 2, which gives
    // x = 1 and y = 0.5, the right edge at mid height.
    const int index = static_cast<int>(a);
    return {static_cast<float>(index % 3) * 0.5f, 1.0f - static_cast<float>(index / 3) * 0.5f};
}

glm::vec2 UvOf(glm::vec2 p, const Rect& rect) {
    const glm::vec2 size = glm::max(rect.Size(), glm::vec2(1e-6f));
    const glm::vec2 t = (p - rect.min) / size;
    return {t.x, 1.0f - t.y};  // picture rows run top to bottom
}

// Where a ray from the rectangle's centre at `angle` (radians, counter-clockwise from +x) leaves it.
glm::vec2 OnBoundary(const Rect& rect, float angle) {
    const glm::vec2 half = rect.Size() * 0.5f;
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    // The ray ends at whichever side it meets first. An axis it barely moves along gets a huge
    // distance instead of a division by zero, so the other one decides. With a half size of (4, 2)
    // at 45 degrees the top is nearer, and the point is (2, 2) from the centre.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return rect.Center() + d * std::min(tx, ty);
}

}  // namespace

CanvasDrawer::CanvasDrawer(World& world) : world_(world), sprites_(Paths::AssetDir()) {
    world_.Service<RenderSystem>().SetCanvasSource([this](DrawList& out) { Build(out); });
}

CanvasDrawer::~CanvasDrawer() {
    // The callback holds a bare pointer to this object, so it has to be withdrawn before the
    // object dies.
    if (auto* render = world_.FindService<RenderSystem>()) render->SetCanvasSource(nullptr);
}

FontAtlas& CanvasDrawer::Fonts() {
    if (!fontsTried_) {
        // Set before loading, so a failed load is tried and logged once rather than on every frame
        // with text.
        fontsTried_ = true;
        fonts_.Load();
    }
    return fonts_;
}

void CanvasDrawer::Build(DrawList& out) {
    items_.clear();
    world_.Service<UiSystem>().CollectDrawItems(items_);
    for (const UiDrawItem& item : items_) {
        if (item.image)
            AddImage(item, out);
        else if (item.text)
            AddText(item, out);
    }
}

// Each mode draws with a program of its own, so a batch is a run of one mode (and one texture).
void CanvasDrawer::UseBatch(DrawList& out, CanvasMode mode, const Bitmap* texture) {
    auto& batches = out.canvasBatches;
    // Only the last batch may be extended, since joining an earlier one would change what is
    // painted over what. Picture A, picture B, picture A therefore makes three batches.
    if (!batches.empty() && batches.back().mode == mode && batches.back().texture == texture) return;
    batches.push_back({texture, static_cast<uint32_t>(out.canvasIndices.size()), 0, mode});
}

void CanvasDrawer::AddPolygon(DrawList& out, std::span<const Corner> corners, const glm::mat3& toScreen,
                              glm::vec4 color, glm::vec2 centre, glm::vec2 halfSize, float radius,
                              float mode) {
    if (corners.size() < 3) return;
    const auto base = static_cast<uint32_t>(out.canvasVertices.size());
    for (const Corner& c : corners) {
        const glm::vec3 screen = toScreen * glm::vec3(c.point, 1.0f);
        out.canvasVertices.push_back(
            {{screen.x, screen.y}, c.uv, color, c.point - centre, halfSize, radius, mode});
    }
    // Five corners give the triangles (0,1,2), (0,2,3) and (0,3,4), shifted by base to where this
    // polygon's vertices begin.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i)
        out.canvasIndices.insert(out.canvasIndices.end(), {base, base + i, base + i + 1});
    // Counted from the batch's first index, so it covers the polygons added to the batch earlier
    // as well.
    out.canvasBatches.back().indexCount =
        static_cast<uint32_t>(out.canvasIndices.size()) - out.canvasBatches.back().firstIndex;
}

void CanvasDrawer::AddImage(const UiDrawItem& item, DrawList& out) {
    const Image& image = *item.image;
    glm::vec4 color = image.GetColor().ToVec4();
    color.a *= item.alpha;
    const float amount = image.GetFillMethod() == FillMethod::None ? 1.0f : image.FillAmount();
    // A zero amount must not get further: the radial case divides by its sweep.
    if (color.a <= kInvisibleAlpha || amount <= 0.0f) return;

    Rect rect = item.rect;
    const Bitmap* sprite = image.Sprite().empty() ? nullptr : sprites_.Find(image.Sprite());
    if (sprite && image.PreserveAspect()) {
        const float pictureAspect =
            static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height());
        const glm::vec2 size = rect.Size();
        // The picture shrinks along one axis only: a square one in a 200 by 100 rectangle becomes
        // 100 by 100, centred. Fill, corner radius and texture coordinates then follow the smaller
        // rectangle.
        const glm::vec2 fitted = size.x / std::max(size.y, 1e-6f) > pictureAspect
                                     ? glm::vec2(size.y * pictureAspect, size.y)
                                     : glm::vec2(size.x, size.x / pictureAspect);
        rect = Rect{rect.Center() - fitted * 0.5f, rect.Center() + fitted * 0.5f};
    }
    const glm::vec2 size = rect.Size();
    if (size.x <= 0 || size.y <= 0) return;
    const float radius = std::clamp(image.CornerRadius(), 0.0f, std::min(size.x, size.y) * 0.5f);
    const CanvasMode kind = sprite ? CanvasMode::Sprite : CanvasMode::Shape;
    const auto mode = static_cast<float>(kind);
    // Comes after the early returns, so an image that draws nothing leaves no empty batch behind.
    UseBatch(out, kind, sprite);

    // The part of the rectangle the fill leaves visible; the corner cut stays that of the whole rectangle.
    corners_.clear();
    auto corner = [&](glm::vec2 p) { corners_.push_back({p, UvOf(p, rect)}); };
    Rect shown = rect;
    // A full amount is drawn as the plain rectangle, so the radial case always sweeps less than a
    // whole turn.
    switch (amount >= 1.0f ? FillMethod::None : image.GetFillMethod()) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (image.FillOrigin() == 1)
                shown.min.x = rect.max.x - size.x * amount;
            else
                shown.max.x = rect.min.x + size.x * amount;
            break;
        case FillMethod::Vertical:
            if (image.FillOrigin() == 1)
                shown.min.y = rect.max.y - size.y * amount;
            else
                shown.max.y = rect.min.y + size.y * amount;
            break;
        case FillMethod::Radial360: {
            static constexpr float kStart[4] = {-0.5f, 0.0f, 0.5f, 1.0f};  // bottom, right, top, left, in π
            const float from = kStart[std::clamp(image.FillOrigin(), 0, 3)] * glm::pi<float>();
            const float sweep = amount * glm::two_pi<float>() * (image.FillClockwise() ? -1.0f : 1.0f);
            // The centre goes first because AddPolygon fans from the first corner. That keeps the
            // triangles right even past half a turn, where the outline is no longer convex.
            corner(rect.Center());
            corner(OnBoundary(rect, from));
            // The boundary is straight between the rectangle's corners, so those are the only points needed.
            const glm::vec2 half = size * 0.5f;
            float cornerAngles[4];
            for (int k = 0; k < 4; ++k) {
                const glm::vec2 d{k == 0 || k == 3 ? half.x : -half.x, k < 2 ? half.y : -half.y};
                cornerAngles[k] = std::atan2(d.y, d.x);
            }
            std::vector<float> passed;
            for (float a : cornerAngles) {
                // Take a square, a quarter fill from the bottom, counter-clockwise: from is -π/2,
                // sweep is π/2 and turn is 4. The bottom right corner at -π/4 gets t = 0.5 and is
                // kept, the top right one gets 1.5 and is dropped. The bottom left one gets -0.5,
                // wraps to 3.5 and is dropped too.
                float t = (a - from) / sweep;  // how far along the sweep, taken round the circle
                const float turn = glm::two_pi<float>() / std::abs(sweep);
                t = std::fmod(t, turn);
                if (t < 0) t += turn;
                if (t > 0 && t < 1) passed.push_back(t);
            }
            // The corners were visited in a fixed order; the outline needs them in the order the
            // sweep passes them, in either direction.
            std::sort(passed.begin(), passed.end());
            for (float t : passed) corner(OnBoundary(rect, from + sweep * t));
            corner(OnBoundary(rect, from + sweep));
            AddPolygon(out, corners_, item.toScreen, color, rect.Center(), size * 0.5f, radius, mode);
            return;
        }
    }
    corner(shown.min);
    corner({shown.max.x, shown.min.y});
    corner(shown.max);
    corner({shown.min.x, shown.max.y});
    AddPolygon(out, corners_, item.toScreen, color, rect.Center(), size * 0.5f, radius, mode);
}

void CanvasDrawer::AddText(const UiDrawItem& item, DrawList& out) {
    const Text& text = *item.text;
    glm::vec4 color = text.GetColor().ToVec4();
    color.a *= item.alpha;
    if (color.a <= kInvisibleAlpha || text.GetText().empty()) return;
    FontAtlas& fonts = Fonts();
    if (!fonts.Loaded()) return;
    TextLayoutSettings settings;
    settings.fontSize = text.FontSize();
    settings.style = text.Bold() ? FontStyle::Bold : FontStyle::Regular;
    settings.alignment = AlignmentOf(text.Alignment());
    settings.wrap = text.Wrap();
    layout_.Build(fonts, text.GetText(), item.rect.min, item.rect.max, settings);
    if (layout_.Quads().empty()) return;
    UseBatch(out, CanvasMode::Glyph, &fonts.Texture());
    const auto mode = static_cast<float>(CanvasMode::Glyph);
    for (const GlyphQuad& q : layout_.Quads()) {
        // Element y runs up while atlas rows run down, so the corners at q.min.y take uvMax.y.
        const Corner corners[4] = {{q.min, {q.uvMin.x, q.uvMax.y}},
                                   {{q.max.x, q.min.y}, q.uvMax},
                                   {q.max, {q.uvMax.x, q.uvMin.y}},
                                   {{q.min.x, q.max.y}, q.uvMin}};
        AddPolygon(out, corners, item.toScreen, color, {0, 0}, {0, 0}, 0.0f, mode);
    }
}

}  // namespace engine
