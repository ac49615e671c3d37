/*
 * Keeps a material's named properties in one map per kind of value, beside a set of declared names
 * that answers HasProperty. Setters declare a name before storing it; getters fall back to a
 * default and declare nothing. A texture shares one slot with its offset and scale, so setting one
 * of them creates the slot for all three.
 */
#include "platform/engine/rendering/Material.h"

namespace Quornix::Engine {

namespace {
// The maps compare with std::less<>, so a string_view is looked up without building a std::string.
template <class Map, class Value>
Value Lookup(const Map& map, std::string_view key, Value fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}
// A property set every frame keeps its key: only a new name makes one.
template <class Map, class Value>
void Store(Map& map, std::string_view key, const Value& value) {
    if (auto it = map.find(key); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(key), value);
}
}  // namespace

Material::Material(std::string shader) : shaderName(std::move(shader)) {
    SetColor(MainColorName, Color::White());
    // Creates the slot with no texture, offset 0 and scale 1, so the property exists before a
    // texture is set.
    Slot(MainTextureName);
}

void Material::SetFloat(std::string_view n, float value) {
    // Checking first spares building a string for a name already declared. The set covers all
    // kinds: a name set just as a colour is declared, yet GetFloat gives 0 for it.
    if (!HasProperty(n)) Declare(n);
    Store(floats, n, value);
}

float Material::GetFloat(std::string_view n) const {
    return Lookup(floats, n, 0.0f);
}

void Material::SetColor(std::string_view n, const Color& value) {
    if (!HasProperty(n)) Declare(n);
    Store(colors, n, value);
}

Color Material::GetColor(std::string_view n) const {
    return Lookup(colors, n, Color::Clear());
}

void Material::SetVector(std::string_view n, const Vector4& value) {
    if (!HasProperty(n)) Declare(n);
    Store(vectors, n, value);
}

Vector4 Material::GetVector(std::string_view n) const {
    return Lookup(vectors, n, Vector4(0));
}

Material::TextureSlot& Material::Slot(std::string_view n) {
    if (!HasProperty(n)) Declare(n);
    auto it = textures.find(n);
    // Map entries do not move when others are added, so the returned reference outlasts later
    // insertions.
    if (it == textures.end()) it = textures.emplace(std::string(n), TextureSlot{}).first;
    return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view n) const {
    auto it = textures.find(n);
    return it == textures.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    Slot(n).texture = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    const TextureSlot* s = FindSlot(n);
    return s ? s->texture : nullptr;
}

void Material::SetTextureOffset(std::string_view n, const Vector2& offset) {
    Slot(n).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view n) const {
    const TextureSlot* s = FindSlot(n);
    return s ? s->offset : Vector2(0);
}

void Material::SetTextureScale(std::string_view n, const Vector2& scale) {
    Slot(n).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view n) const {
    const TextureSlot* s = FindSlot(n);
    return s ? s->scale : Vector2(1);
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords.find(keyword);
    if (it != keywords.end()) keywords.erase(it);
}

// Replaces the properties instead of merging them: a name that `other` lacks is gone here
// afterwards. The render queue stays as it was, and textures are shared with `other`, not
// duplicated.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    declared = other.declared;
    floats = other.floats;
    colors = other.colors;
    vectors = other.vectors;
    textures = other.textures;
    keywords = other.keywords;
}

}  // namespace Quornix::Engine
