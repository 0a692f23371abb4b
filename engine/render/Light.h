#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

// The scene's one directional light, shining along its transform's +z. Shading is meant for flat pastel
// colours: a wrapped diffuse term (no face goes fully dark), an ambient fill, a soft highlight and a rim
// that lifts silhouettes off the background. With several lights enabled the first one counts; with none the
// scene is lit from the upper left, behind the viewer.
class Light : public Component {
    ENGINE_TYPE(Light, Component)

public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambientColor = Color::FromRgba8(0xa3a3adffu);
    // Strength of the rim lift at grazing angles; 0 turns it off.
    float rimStrength = 0.25f;
    // Strength of the soft highlight; 0 gives a matte look.
    float specular = 0.15f;

    static void DeclareFields(FieldList<Light>& f);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
