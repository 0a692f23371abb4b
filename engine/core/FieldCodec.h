/*
 * Decides at compile time how a value of each supported type is named, read from JSON and copied,
 * then hides the type behind a FieldOps table that works on void pointers. OpsFor<V> builds that
 * table from FieldCodec<V>; lists and records call the codecs or tables of their parts, so nesting
 * needs no extra code. A bad value is reported through the FieldReader rather than thrown. Copying
 * takes a CopyContext, which points references inside a copied tree at the copies.
 */
#pragma once

// Definitions of the field operations for every value type a component may declare. Include this (through
// TypeDefinition.h) in the source file that defines a type; headers only need TypeInfo.h.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldReader.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Left undefined, so a field of an unsupported type fails to compile instead of being skipped.
template <typename V>
struct FieldCodec;  // specialised below for each supported value type

// An enum reads as its integer value, or as a name when the enum provides
// `std::span<const std::pair<const char*, E>> EnumNames(E)` found by argument-dependent lookup.
template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

namespace detail {

const char* JsonTypeName(const nlohmann::json& value);
void ReportWrongType(FieldReader& reader, const char* expected, const nlohmann::json& value);
// A number a float can hold: beyond its range a double would turn into infinity (a conversion the language
// leaves undefined), so it is reported instead and `out` left alone.
bool ReadFloat(const nlohmann::json& value, float& out, FieldReader& reader);
bool ReadFloats(const nlohmann::json& value, float* out, size_t minCount, size_t maxCount, FieldReader& reader,
                const char* expected);
bool ReadColor(const nlohmann::json& value, Color& out, FieldReader& reader);

// Plain assignment ignores the context, so a type that holds a Ref needs a codec with its own
// Copy; otherwise the copy would still point into the original tree.
template <typename V>
void CopyPlain(const void* src, void* dst, const CopyContext&) {
    *static_cast<V*>(dst) = *static_cast<const V*>(src);
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
    static std::string TypeName() { return "bool"; }
    static void Read(const nlohmann::json& v, bool& out, FieldReader& r) {
        if (v.is_boolean()) out = v.get<bool>();
        else detail::ReportWrongType(r, "a boolean", v);
    }
};

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> {
    static std::string TypeName() { return "integer"; }
    static void Read(const nlohmann::json& v, I& out, FieldReader& r) { TryRead(v, out, r); }
    // Leaves `out` alone and reports when the value is not an integer that fits.
    static bool TryRead(const nlohmann::json& v, I& out, FieldReader& r) {
        // Signed and unsigned JSON integers are tested apart, since neither one's full range fits
        // the other. For I = uint8_t, 300 exceeds 255 and -1 fails because only signed types take
        // negatives; 3.0 is stored as a floating-point number and is reported as a wrong type.
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                const auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
                    out = static_cast<I>(u);
                    return true;
                }
            } else {
                const auto s = v.get<int64_t>();
                if ((s < 0 && std::is_signed_v<I> && s >= static_cast<int64_t>(std::numeric_limits<I>::min())) ||
                    (s >= 0 && static_cast<uint64_t>(s) <= static_cast<uint64_t>(std::numeric_limits<I>::max()))) {
                    out = static_cast<I>(s);
                    return true;
                }
            }
            r.Error(fmt::format("integer {} is out of range", v.dump()));
        } else {
            detail::ReportWrongType(r, "an integer", v);
        }
        return false;
    }
};

template <>
struct FieldCodec<float> {
    static std::string TypeName() { return "number"; }
    static void Read(const nlohmann::json& v, float& out, FieldReader& r) { detail::ReadFloat(v, out, r); }
};

template <>
struct FieldCodec<double> {
    static std::string TypeName() { return "number"; }
    static void Read(const nlohmann::json& v, double& out, FieldReader& r) {
        if (v.is_number()) out = v.get<double>();
        else detail::ReportWrongType(r, "a number", v);
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string TypeName() { return "string"; }
    static void Read(const nlohmann::json& v, std::string& out, FieldReader& r) {
        if (v.is_string()) out = v.get<std::string>();
        else detail::ReportWrongType(r, "a string", v);
    }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static std::string TypeName() { return fmt::format("vector of {} numbers", N); }
    static void Read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out, FieldReader& r) {
        constexpr size_t kCount = static_cast<size_t>(N);
        // Read into a scratch array first, so a bad third number does not leave out with two new
        // components.
        float values[kCount];
        if (detail::ReadFloats(v, values, kCount, kCount, r, "an array of numbers")) {
            for (glm::length_t i = 0; i < N; ++i) out[i] = values[static_cast<size_t>(i)];
        }
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z], applied in the order z, x, y.
glm::quat QuatFromEulerDegrees(const glm::vec3& degrees);
glm::vec3 EulerDegreesFromQuat(const glm::quat& rotation);

template <>
struct FieldCodec<glm::quat> {
    static std::string TypeName() { return "rotation (Euler degrees)"; }
    static void Read(const nlohmann::json& v, glm::quat& out, FieldReader& r) {
        float e[3];
        if (detail::ReadFloats(v, e, 3, 3, r, "Euler angles [x, y, z] in degrees")) {
            out = QuatFromEulerDegrees({e[0], e[1], e[2]});
        }
    }
};

template <>
struct FieldCodec<Color> {
    static std::string TypeName() { return "colour"; }
    static void Read(const nlohmann::json& v, Color& out, FieldReader& r) { detail::ReadColor(v, out, r); }
};

template <>
struct FieldCodec<LayerMask> {
    static std::string TypeName() { return "layer mask"; }
    static void Read(const nlohmann::json& v, LayerMask& out, FieldReader& r);
};

template <typename E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static std::string TypeName() { return "enumeration"; }
    static void Read(const nlohmann::json& v, E& out, FieldReader& r) {
        using U = std::underlying_type_t<E>;
        U raw{};
        // A named enum takes only listed entries; one without names takes any integer that fits
        // its underlying type.
        if constexpr (NamedEnum<E>) {
            std::string known;
            // E{} is passed to pick the overload. The joined list serves the error texts: names A
            // and B give "A, B".
            for (const auto& entry : EnumNames(E{})) known += (known.empty() ? "" : ", ") + std::string(entry.first);
            if (v.is_string()) {
                const auto name = v.get<std::string>();
                for (const auto& [n, value] : EnumNames(E{})) {
                    if (name == n) {
                        out = value;
                        return;
                    }
                }
                r.Error(fmt::format("unknown value \"{}\" (expected one of: {})", name, known));
                return;
            }
            // TryRead rather than Read: raw starts at 0, and a failed read would otherwise pass
            // for the value 0 and could match an entry.
            if (!FieldCodec<U>::TryRead(v, raw, r)) return;
            for (const auto& entry : EnumNames(E{})) {
                if (static_cast<U>(entry.second) == raw) {
                    out = entry.second;
                    return;
                }
            }
            r.Error(fmt::format("unknown value {} (expected one of: {})", v.dump(), known));
        } else {
            if (FieldCodec<U>::TryRead(v, raw, r)) out = static_cast<E>(raw);
        }
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static std::string TypeName() { return "reference to " + T::StaticType().Name(); }
    static void Read(const nlohmann::json& v, Ref<T>& out, FieldReader& r) {
        if (v.is_null()) {
            out.Reset();
            return;
        }
        // Assignment happens later, when the loader runs the callback, so the Ref must stay at
        // this address until then. The cast relies on the loader having checked the target against
        // T's type.
        Ref<T>* slot = &out;
        r.ReadReference(v, T::StaticType(), [slot](Object* target) { slot->Reset(static_cast<T*>(target)); });
    }
    // Every object of the tree must be in the context's map before this runs: a target not found
    // there counts as outside, and the copy keeps pointing at the original. With A mapped to A2, a
    // Ref to A becomes one to A2.
    static void Copy(const void* src, void* dst, const CopyContext& context) {
        const auto& from = *static_cast<const Ref<T>*>(src);
        auto& to = *static_cast<Ref<T>*>(dst);
        to.Reset(static_cast<T*>(context.Remap(from.Get())));
    }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
    static std::string TypeName() { return "list of " + FieldCodec<V>::TypeName(); }
    static void Read(const nlohmann::json& v, std::vector<V>& out, FieldReader& r) {
        if (!v.is_array()) {
            detail::ReportWrongType(r, "an array", v);
            return;
        }
        // Sized before reading: reference slots point into the elements until they are resolved.
        out.clear();
        out.resize(v.size());
        // Old elements are gone by now, so a list in the file replaces the earlier one instead of
        // merging with it. A refused element does not end the loop: for integers, [1, "x", 3]
        // reports the middle one, leaves it 0 and still reads the 3.
        for (size_t i = 0; i < v.size(); ++i) {
            r.Push(i);
            FieldCodec<V>::Read(v[i], out[i], r);
            r.Pop();
        }
    }
    static void Copy(const void* src, void* dst, const CopyContext& context) {
        const auto& from = *static_cast<const std::vector<V>*>(src);
        auto& to = *static_cast<std::vector<V>*>(dst);
        to.resize(from.size());
        // Goes through V's own table, so a list of references is remapped element by element and
        // nested lists recurse.
        for (size_t i = 0; i < from.size(); ++i) OpsFor<V>().copy(&from[i], &to[i], context);
    }
};

// A record with its own DeclareFields and a kTypeName.
template <typename S>
    requires(HasDeclaredFields<S> && !std::is_base_of_v<Object, S>)
struct FieldCodec<S> {
    static std::string TypeName() { return S::kTypeName; }
    static void Read(const nlohmann::json& v, S& out, FieldReader& r) { RecordType<S>().ReadFields(v, &out, r); }
    static void Copy(const void* src, void* dst, const CopyContext& context) {
        auto& to = *static_cast<S*>(dst);
        // The whole assignment comes first because it copies references as they are; the loop then
        // overwrites the declared fields with remapped ones. In the other order the assignment
        // would undo the remapping.
        to = *static_cast<const S*>(src);  // undeclared members too
        for (const FieldInfo& field : RecordType<S>().OwnFields()) {
            field.ops->copy(field.address(const_cast<void*>(src)), field.address(&to), context);
        }
    }
};

// Detects a codec with its own Copy; the rest fall back to CopyPlain.
template <typename V>
concept CodecHasCopy = requires(const void* s, void* d, const CopyContext& c) { FieldCodec<V>::Copy(s, d, c); };

template <typename V>
const FieldOps& OpsFor() {
    // Built once per V on first use and kept until the program ends, so callers may hold on to the
    // reference; initialisation is thread-safe, as for any local static.
    static const FieldOps ops = [] {
        FieldOps o{};
        o.typeName = &FieldCodec<V>::TypeName;
        if constexpr (CodecHasCopy<V>) o.copy = &FieldCodec<V>::Copy;
        else o.copy = &detail::CopyPlain<V>;
        // dst must point to a live V: the type is lost in void* and nothing checks the cast.
        o.read = [](const nlohmann::json& value, void* dst, FieldReader& reader) {
            FieldCodec<V>::Read(value, *static_cast<V*>(dst), reader);
        };
        return o;
    }();
    return ops;
}

}  // namespace engine
