#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/DataAsset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace asset_test {

class Settings;

// What Probe components saw when they woke, in order: "name" or "name other=otherName".
std::vector<std::string>& AwakeLog();

class Probe : public engine::Component {
    ENGINE_TYPE(Probe, engine::Component)
public:
    float length = 1.0f;
    int count = 0;
    std::string label;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::GameObject> target;
    engine::Ref<Probe> other;
    std::vector<engine::Ref<Probe>> chain;
    engine::Ref<Settings> settings;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<engine::Component> anyComponent;

    void Awake() override;
    static void DeclareFields(engine::FieldList<Probe>& f);
};

// Found by a lookup for Probe as well as by its own name.
class SubProbe : public Probe {
    ENGINE_TYPE(SubProbe, Probe)
};

// A second component type: references that ask for it find only objects that carry one.
class Marker : public engine::Component {
    ENGINE_TYPE(Marker, engine::Component)
public:
    int tag = 0;
    // A negative tag is what the fields alone show wrong.
    void CheckFields(std::vector<std::string>& problems) const override;
    static void DeclareFields(engine::FieldList<Marker>& f);
};

class Settings : public engine::DataAsset {
    ENGINE_TYPE(Settings, engine::DataAsset)
public:
    int level = 0;
    float volume = 1.0f;
    engine::Ref<Settings> next;
    engine::Ref<engine::GameObject> prefab;
    engine::Ref<Marker> marker;
    static void DeclareFields(engine::FieldList<Settings>& f);
};

class OtherSettings : public engine::DataAsset {
    ENGINE_TYPE(OtherSettings, engine::DataAsset)
public:
    int x = 0;
    static void DeclareFields(engine::FieldList<OtherSettings>& f);
};

void RegisterTestTypes();

}  // namespace asset_test
