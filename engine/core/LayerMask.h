#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

inline constexpr int kLayerCount = 32;

// A set of layers as bits; layer n is bit n. Files write a list of layer numbers or an integer of bits.
struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xffffffffu}; }
    static constexpr LayerMask None() { return {0}; }
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        LayerMask m;
        for (int layer : layers) m.bits |= Bit(layer);
        return m;
    }
    static constexpr uint32_t Bit(int layer) {
        return layer >= 0 && layer < kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    constexpr bool Contains(int layer) const { return (bits & Bit(layer)) != 0; }
    constexpr LayerMask With(int layer) const { return {bits | Bit(layer)}; }
    constexpr LayerMask Without(int layer) const { return {bits & ~Bit(layer)}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
