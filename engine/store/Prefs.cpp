/*
 * Static calls forward to one borrowed store pointer, never deleted here, so the store must
 * outlive its binding.
 */
#include "engine/store/Prefs.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {
KeyValueStore* gStore = nullptr;
bool gWarned = false;

bool Available() {
    if (gStore) return true;
    if (!gWarned) {
        Log::Error("no key-value store is bound; progress is not kept");
        gWarned = true;
    }
    return false;
}
}  // namespace

void Prefs::Bind(KeyValueStore* store) {
    gStore = store;
    // A new binding re-arms the error, so a later loss is logged again.
    gWarned = false;
}

KeyValueStore* Prefs::Bound() { return gStore; }

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    // Reads skip Available(), so they never log.
    return gStore ? gStore->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (Available()) gStore->SetInt(key, value);
}

bool Prefs::HasKey(std::string_view key) { return gStore && gStore->HasKey(key); }

bool Prefs::Save() { return Available() && gStore->Save(); }

}  // namespace engine
