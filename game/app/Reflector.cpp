/*
 * Holds the process-wide cache behind the Reflector templates. FieldsOf asks Cached first; on a
 * miss it gathers the fields in the shared scratch list, copies them out and gives the copy to
 * Store. None of this state is locked.
 */
#include "game/app/Reflector.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "game/app/InjectorException.h"

namespace game {
namespace {

// Being local to the function, the map is built on first use, so a registration made during static
// initialisation elsewhere still finds it ready.
std::unordered_map<std::type_index, Reflector::Fields>& CachedFieldInfos() {
    static std::unordered_map<std::type_index, Reflector::Fields> cache;
    return cache;
}

}  // namespace

const Reflector::Fields* Reflector::Cached(std::type_index type) {
    auto& cache = CachedFieldInfos();
    auto it = cache.find(type);
    return it == cache.end() ? nullptr : &it->second;
}

size_t Reflector::CachedClassCount() { return CachedFieldInfos().size(); }

void Reflector::ReportUnknownClass(std::type_index runTime, std::type_index declared) {
    static std::unordered_set<std::type_index> reported;
    // For a type already in the set, insert returns false in second, which limits the message to
    // one per run-time type.
    if (!reported.insert(runTime).second) return;
    const std::string name = FullTypeName(runTime);
    engine::Log::Error("{} is injected through a {} reference before its injectable fields are known: only those of "
                       "{} are filled; register it with game::Reflector::Register<{}>()",
                       name, FullTypeName(declared), FullTypeName(declared), name);
}

const Reflector::Fields& Reflector::Store(std::type_index type, Fields fields) {
    // Map nodes stay put, so the references handed out survive later insertions.
    return CachedFieldInfos().insert_or_assign(type, std::move(fields)).first->second;
}

// FieldsOf clears this buffer after copying but keeps its capacity. It must be handed back empty,
// or the next class would inherit the leftover fields.
Reflector::Fields& Reflector::ReusableList() {
    static Fields list = [] {
        Fields l;
        l.reserve(1024);
        return l;
    }();
    return list;
}

}  // namespace game
