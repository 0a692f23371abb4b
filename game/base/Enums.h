/*
 * Defines the skin types of the four customizable categories and, for each, a table pairing
 * enumerator names with values. Saved data holds the numbers, while scene and template files hold
 * the names, so both are fixed once used. The EnumNames overloads differ only in their parameter
 * type: the argument's value is ignored and serves to select the table. A new skin needs an unused
 * number in its enumeration and a row in the matching table.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

namespace game {

// The skin enumerations of the four customizable categories. Value 0 of each is the free default skin;
// the values are persisted, so they never change.
class Enums {
public:
    // The enumerations are scoped, so the same number in two categories cannot be mixed up by
    // accident: 1 is Robin for a player but Chain for a rope.
    class Customization {
    public:
        // Append new skins with the next free number, 7 here. Inserting one in the middle and
        // renumbering would turn a saved 3 into a different skin.
        enum class PlayerType : int32_t {
            Default = 0,
            Robin = 1,
            Thor = 2,
            OlympicAthlete = 3,
            DarthVader = 4,
            Ninja = 5,
            AmericanFootballer = 6,
        };
        enum class HostageType : int32_t {
            Default = 0,
            OfficeDude = 1,
            CriminalDude = 2,
            Alien = 3,
            ImperialStormtrooper = 4,
            Clown = 5,
            FootballPlayer = 6,
        };
        // The free default is Rope here, as this category has no enumerator called Default;
        // CustomRopeSetup starts from it.
        enum class RopeType : int32_t {
            Rope = 0,
            Chain = 1,
            ElectricWire = 2,
            Liana = 3,
        };
        // The default is Arrow, value 0, which is also the initial value in CustomAmmunitionSetup.
        enum class AmmunitionType : int32_t {
            Arrow = 0,
            Hammer = 1,
            Shuriken = 2,
            Spear = 3,
            Lightsaber = 4,
            IceArrow = 5,
            FireArrow = 6,
            StickArrow = 7,
            AmericanFootballBall = 8,
        };
    };
};

// Names for scene and template files; found by argument-dependent lookup from the field reader.
inline std::span<const std::pair<const char*, Enums::Customization::PlayerType>> EnumNames(
    Enums::Customization::PlayerType) {
    using T = Enums::Customization::PlayerType;
    // Static storage is required because the returned span only points at the array; a plain local
    // would be gone on return. The size must match the rows: with 7 declared, an eighth row does
    // not compile, while a size of 8 with seven rows would leave a last entry with a null name.
    static constexpr std::array<std::pair<const char*, T>, 7> kNames{{
        {"Default", T::Default},
        {"Robin", T::Robin},
        {"Thor", T::Thor},
        {"OlympicAthlete", T::OlympicAthlete},
        {"DarthVader", T::DarthVader},
        {"Ninja", T::Ninja},
        {"AmericanFootballer", T::AmericanFootballer},
    }};
    return kNames;
}

inline std::span<const std::pair<const char*, Enums::Customization::HostageType>> EnumNames(
    Enums::Customization::HostageType) {
    using T = Enums::Customization::HostageType;
    // The names are matched per type, so Default here and Default in the player table do not
    // clash.
    static constexpr std::array<std::pair<const char*, T>, 7> kNames{{
        {"Default", T::Default},
        {"OfficeDude", T::OfficeDude},
        {"CriminalDude", T::CriminalDude},
        {"Alien", T::Alien},
        {"ImperialStormtrooper", T::ImperialStormtrooper},
        {"Clown", T::Clown},
        {"FootballPlayer", T::FootballPlayer},
    }};
    return kNames;
}

inline std::span<const std::pair<const char*, Enums::Customization::RopeType>> EnumNames(
    Enums::Customization::RopeType) {
    using T = Enums::Customization::RopeType;
    // Four rows for values 0 to 3. An enumerator without a row would still compile but have no
    // name for files to use.
    static constexpr std::array<std::pair<const char*, T>, 4> kNames{{
        {"Rope", T::Rope},
        {"Chain", T::Chain},
        {"ElectricWire", T::ElectricWire},
        {"Liana", T::Liana},
    }};
    return kNames;
}

inline std::span<const std::pair<const char*, Enums::Customization::AmmunitionType>> EnumNames(
    Enums::Customization::AmmunitionType) {
    using T = Enums::Customization::AmmunitionType;
    // Nine rows for values 0 to 8, in enumerator order; each row carries its own value, so the
    // pairing does not depend on position.
    static constexpr std::array<std::pair<const char*, T>, 9> kNames{{
        {"Arrow", T::Arrow},
        {"Hammer", T::Hammer},
        {"Shuriken", T::Shuriken},
        {"Spear", T::Spear},
        {"Lightsaber", T::Lightsaber},
        {"IceArrow", T::IceArrow},
        {"FireArrow", T::FireArrow},
        {"StickArrow", T::StickArrow},
        {"AmericanFootballBall", T::AmericanFootballBall},
    }};
    return kNames;
}

}  // namespace game
