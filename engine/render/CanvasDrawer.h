#pragma once

#include <span>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/render/FontAtlas.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class World;
struct DrawList;
enum class CanvasMode;

// Turns the interface canvases of a world into the draw list's canvas part (world service:
// world.Service<CanvasDrawer>() installs it into the RenderSystem). Images become rounded rectangles or
// pictures, with their fill; texts are laid out with the glyph atlas. Elements in a row of one kind (plain
// shapes, one picture, texts) share a batch; each kind draws with a program of its own.
class CanvasDrawer {
public:
    explicit CanvasDrawer(World& world);
    ~CanvasDrawer();
    CanvasDrawer(const CanvasDrawer&) = delete;
    CanvasDrawer& operator=(const CanvasDrawer&) = delete;

    // Appends every canvas of the world, in draw order.
    void Build(DrawList& out);

    // Loaded on the first text drawn.
    FontAtlas& Fonts();

private:
    struct Corner {
        glm::vec2 point;  // element units
        glm::vec2 uv;
    };
    void AddImage(const UiDrawItem& item, DrawList& out);
    void AddText(const UiDrawItem& item, DrawList& out);
    void UseBatch(DrawList& out, CanvasMode mode, const Bitmap* texture);
    // A convex polygon as a fan from its first corner.
    void AddPolygon(DrawList& out, std::span<const Corner> corners, const glm::mat3& toScreen,
                    glm::vec4 color, glm::vec2 centre, glm::vec2 halfSize, float radius, float mode);

    World& world_;
    FontAtlas fonts_;
    bool fontsTried_ = false;
    SpriteLibrary sprites_;
    TextLayout layout_;
    std::vector<UiDrawItem> items_;
    std::vector<Corner> corners_;
};

}  // namespace engine
