/*
 * Supplies the string names for Text's fields and for the nine TextAlignment values; it holds no
 * layout or drawing code.
 */
#include "engine/ui/Text.h"

#include <array>

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(Text)

std::span<const std::pair<const char*, TextAlignment>> EnumNames(TextAlignment) {
    // Static storage keeps the returned span valid after the call. The size must match the rows: a
    // tenth row would not compile at 9, and a larger size would add entries with null names.
    static constexpr std::array<std::pair<const char*, TextAlignment>, 9> kNames{{
        {"UpperLeft", TextAlignment::UpperLeft},
        {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},
        {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter},
        {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},
        {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight},
    }};
    return kNames;
}

void Text::DeclareFields(FieldList<Text>& f) {
    f("text", &Text::text_)("fontSize", &Text::fontSize_)("alignment", &Text::alignment_)(
        "wrap", &Text::wrap_)("bold", &Text::bold_);
}

}  // namespace engine
