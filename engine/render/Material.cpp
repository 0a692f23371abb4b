/*
 * Keeps a material's colours by name: the main one has a field of its own, the others sit in a
 * list searched front to back. Reading, writing and testing for a colour all have to check the
 * main name first in the same way, or they would disagree about where "_Color" lives.
 */
#include "engine/render/Material.h"

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(Material)

std::span<const std::pair<const char*, MaterialShader>> EnumNames(MaterialShader) {
    static constexpr std::array<std::pair<const char*, MaterialShader>, 3> kNames{{
        {"Lit", MaterialShader::Lit},
        {"Unlit", MaterialShader::Unlit},
        {"Gradient", MaterialShader::Gradient},
    }};
    return kNames;
}

void ColorProperty::DeclareFields(FieldList<ColorProperty>& f) {
    f("name", &ColorProperty::name)("value", &ColorProperty::value);
}

void Material::DeclareFields(FieldList<Material>& f) {
    f("shader", &Material::shader)("color", &Material::color)("colors", &Material::colors)(
        "transparent", &Material::transparent)("overlay", &Material::overlay);
}

Color Material::GetColor(std::string_view name) const {
    if (name == kMainColor) return color;
    for (const ColorProperty& p : colors) {
        if (p.name == name) return p.value;
    }
    return Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& value) {
    if (name == kMainColor) {
        color = value;
        return;
    }
    // Changes the first entry with the name, the same one GetColor finds, and appends only when
    // none matches, so calls made here add no duplicates.
    for (ColorProperty& p : colors) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    colors.push_back({std::string(name), value});
}

bool Material::HasColor(std::string_view name) const {
    if (name == kMainColor) return true;
    for (const ColorProperty& p : colors) {
        if (p.name == name) return true;
    }
    return false;
}

std::unique_ptr<Material> Material::Clone() const {
    auto copy = std::make_unique<Material>();
    // The name is carried over by a call of its own, next to the declared fields that CopyFields
    // handles.
    copy->SetName(Name());
    StaticType().CopyFields(*this, *copy, CopyContext{});
    return copy;
}

}  // namespace engine
