#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Color.h"

namespace engine {

// How a material shades. Lit: the scene light (wrapped diffuse, ambient, soft rim). Unlit: the flat colour.
// Gradient: the renderer fills the screen behind everything with a vertical blend from "_BottomColor" to
// "_TopColor", whatever its mesh (the scene backdrop).
enum class MaterialShader { Lit, Unlit, Gradient };
std::span<const std::pair<const char*, MaterialShader>> EnumNames(MaterialShader);

struct ColorProperty {
    static constexpr const char* kTypeName = "ColorProperty";
    std::string name;
    Color value;
    static void DeclareFields(FieldList<ColorProperty>& f);
};

// Surface settings shared by every renderer that names it; a renderer asking for its own material gets a
// copy (MeshRenderer::GetMaterial). A file: {"type": "Material", "fields": {"shader": "Lit", "color":
// "#F2A6A6", "colors": [{"name": "_TopColor", "value": "#..."}], "transparent": false, "overlay": false}}.
class Material : public DataAsset {
    ENGINE_TYPE(Material, DataAsset)

public:
    static constexpr const char* kMainColor = "_Color";
    static constexpr const char* kTopColor = "_TopColor";
    static constexpr const char* kBottomColor = "_BottomColor";

    MaterialShader shader = MaterialShader::Lit;
    // The main colour, also reachable as the property "_Color".
    Color color = Color::White();
    std::vector<ColorProperty> colors;
    // Blended and drawn after the opaque scene, back to front. A colour with alpha below 1 blends anyway, so
    // fading the alpha of any material works.
    bool transparent = false;
    // Drawn last, over the whole scene whatever stands in front of it (markers such as an aiming path),
    // blended like a transparent material.
    bool overlay = false;

    static void DeclareFields(FieldList<Material>& f);

    Color GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    // A property never set reads as transparent black, as an unset shader property would.
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    bool HasColor(std::string_view name) const;

    // A copy with every declared value; not loaded from any file.
    std::unique_ptr<Material> Clone() const;
};

}  // namespace engine
