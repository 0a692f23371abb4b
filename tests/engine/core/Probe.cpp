/*
 * Logs the hooks that probes receive. Each hook is recorded before the reaction runs, so whatever
 * the reaction records comes after it.
 */
#include "Probe.h"

#include "engine/core/TypeDefinition.h"

namespace engine::test {

ENGINE_DEFINE_TYPE(Probe)

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Record(std::string text) { Calls().push_back(std::move(text)); }

Reaction& OnHook() {
    static Reaction reaction;
    return reaction;
}

void Probe::Hook(std::string_view hook) {
    Record(Tag() + "." + std::string(hook));
    if (OnHook()) OnHook()(*this, hook);
}

}  // namespace engine::test
