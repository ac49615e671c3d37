/*
 * Represents sets of physics layers as 32-bit words in which bit n stands for layer n, so sets
 * combine with bitwise operators. Names resolve through LayerNames, where the position of a name
 * is its layer number and an empty string marks an unnamed slot. Lookups and masks are constexpr
 * and can be worked out at compile time. Layer numbers outside 0 to 31 are screened before any
 * shift, because shifting a 32-bit value by a negative amount or by 32 or more is undefined.
 */
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Quornix::Engine {

// The project's physics layers. Numbers are a project setting; names are what the game code asks for.
// 11: the combined ground that takes decals; 12: walkable ground for fire spots; 15: ground that takes
// stamps.
inline constexpr std::array<std::string_view, 32> LayerNames = {"Default",
                                                                "TransparentFX",
                                                                "Ignore Raycast",
                                                                "",
                                                                "Water",
                                                                "UI",
                                                                "",
                                                                "",
                                                                "Player",
                                                                "Bittable",
                                                                "Weapon",
                                                                "GroundDecal",
                                                                "Terrain",
                                                                "VecticalObject",
                                                                "RespawnUI",
                                                                "GroundStamp",
                                                                "Mob",
                                                                "Projectile",
                                                                "Trigger",
                                                                "",
                                                                "Ragdoll",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                "",
                                                                ""};

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    // Takes raw bits, not a layer number: LayerMask(8) holds layer 3, while OfLayer(8) holds layer
    // 8. Being explicit, it keeps a plain integer from turning into a mask unnoticed.
    constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask OfLayer(int layer) {
        return layer >= 0 && layer < 32 ? LayerMask(1u << layer) : LayerMask();
    }
    // -1 for an unknown name.
    static constexpr int NameToLayer(std::string_view name) {
        // The match is exact and case-sensitive. Without the empty-name test, "" would match the
        // unnamed slot 3 instead of giving -1.
        for (int i = 0; i < 32; ++i)
            if (!name.empty() && LayerNames[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    // An empty result means either an unnamed slot or a number out of range; NameToLayer turns it
    // into -1 in both cases.
    static constexpr std::string_view LayerToName(int layer) {
        return layer >= 0 && layer < 32 ? LayerNames[static_cast<std::size_t>(layer)] : std::string_view();
    }
    // Unknown names add nothing, and a repeated name sets the same bit again. For example,
    // {"Player", "Mob"} gives bits 8 and 16, 256 + 65536 = 0x10100, while a list of unknown names
    // gives the empty mask.
    static constexpr LayerMask GetMask(std::initializer_list<std::string_view> names) {
        std::uint32_t v = 0;
        for (auto n : names)
            if (int l = NameToLayer(n); l >= 0) v |= 1u << l;
        return LayerMask(v);
    }
    // Moves the layer's bit down to position 0 and tests it: with 0x10100, layer 8 leaves 0x101
    // and is contained, layer 9 leaves 0x80 and is not.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    // Flips all 32 bits, so the complement includes the unnamed layers too: for "Player" alone it
    // is 0xFFFFFEFF.
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace Quornix::Engine
