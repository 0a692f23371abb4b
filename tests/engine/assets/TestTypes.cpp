/*
 * Defines the components and data assets that the asset tests name in their JSON files.
 * DeclareFields ties JSON keys to members, and Probe writes to the shared AwakeLog as it wakes, so
 * tests can compare the order of calls and the references already set. RegisterTestTypes makes the
 * types known to the engine and has to run before a file that names them is loaded.
 */
#include "engine/assets/TestTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/core/TypeDefinition.h"

namespace asset_test {

ENGINE_DEFINE_TYPE(Probe)
ENGINE_DEFINE_TYPE(SubProbe)
ENGINE_DEFINE_TYPE(Marker)
ENGINE_DEFINE_TYPE(Settings)
ENGINE_DEFINE_TYPE(OtherSettings)

std::vector<std::string>& AwakeLog() {
    // Created on first use and shared by the whole process. Entries stay until a caller clears
    // them through the returned reference.
    static std::vector<std::string> log;
    return log;
}

// Logs the object's name and, if "other" is set, the name of the object it leads to, as in "A
// other=C". An unset reference leaves the name alone.
void Probe::Awake() {
    std::string entry = gameObject().Name();
    if (other) entry += " other=" + other->gameObject().Name();
    AwakeLog().push_back(entry);
}

// The strings are the keys used under "fields" in the JSON files, so renaming one breaks the test
// data.
void Probe::DeclareFields(engine::FieldList<Probe>& f) {
    f("length", &Probe::length)("count", &Probe::count)("label", &Probe::label)("offset", &Probe::offset)(
        "target", &Probe::target)("other", &Probe::other)("chain", &Probe::chain)("settings", &Probe::settings)(
        "prefab", &Probe::prefab)("anyComponent", &Probe::anyComponent);
}

void Marker::DeclareFields(engine::FieldList<Marker>& f) { f("tag", &Marker::tag); }

// Adds a problem line and leaves the value as it is. Zero passes; -1 gives "tag must not be
// negative, found -1".
void Marker::CheckFields(std::vector<std::string>& problems) const {
    if (tag < 0) problems.push_back("tag must not be negative, found " + std::to_string(tag));
}

void Settings::DeclareFields(engine::FieldList<Settings>& f) {
    f("level", &Settings::level)("volume", &Settings::volume)("next", &Settings::next)("prefab", &Settings::prefab)(
        "marker", &Settings::marker);
}

void OtherSettings::DeclareFields(engine::FieldList<OtherSettings>& f) { f("x", &OtherSettings::x); }

void RegisterTestTypes() {
    // The engine's own asset types are registered before the test types.
    engine::RegisterAssetTypes();
    engine::TypeRegistry::Register<Probe>();
    engine::TypeRegistry::Register<SubProbe>();
    engine::TypeRegistry::Register<Marker>();
    engine::TypeRegistry::Register<Settings>();
    engine::TypeRegistry::Register<OtherSettings>();
}

}  // namespace asset_test
