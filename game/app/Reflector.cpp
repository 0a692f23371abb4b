#include "game/app/Reflector.h"

#include <unordered_map>

namespace game {
namespace {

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

const Reflector::Fields& Reflector::Store(std::type_index type, Fields fields) {
    // Map nodes stay put, so the references handed out survive later insertions.
    return CachedFieldInfos().insert_or_assign(type, std::move(fields)).first->second;
}

Reflector::Fields& Reflector::ReusableList() {
    static Fields list = [] {
        Fields l;
        l.reserve(1024);
        return l;
    }();
    return list;
}

}  // namespace game
