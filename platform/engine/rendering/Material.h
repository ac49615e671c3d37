#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/rendering/Texture.h"

namespace Quornix::Engine {

// A material: a shader name, a render queue and named shader properties. Renderers share one unless a
// renderer asks for its own instance (Renderer::GetMaterial), which is a copy from then on.
class Material final : public Asset {
public:
    static constexpr int GeometryQueue = 2000;
    static constexpr const char* MainColorName = "_Color";
    static constexpr const char* MainTextureName = "_MainTex";

    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string shaderName;
    // -1: the shader's own queue (geometry).
    int renderQueue = -1;
    int RenderQueue() const { return renderQueue < 0 ? GeometryQueue : renderQueue; }

    // A property exists once it is set; the main colour and texture exist from the start.
    bool HasProperty(std::string_view name) const { return declared.find(name) != declared.end(); }
    // Ints are kept as floats, as the engine keeps them.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetColor(std::string_view name, const Color& value);
    // Black with no alpha for an unknown property.
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;

    Color MainColor() const { return GetColor(MainColorName); }
    void SetMainColor(const Color& c) { SetColor(MainColorName, c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MainTextureName); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTextureName, std::move(t)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(MainTextureName); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset(MainTextureName, o); }
    Vector2 MainTextureScale() const { return GetTextureScale(MainTextureName); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale(MainTextureName, s); }

    void EnableKeyword(std::string_view keyword) { keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords.find(keyword) != keywords.end(); }

    // Takes every property of `other`, keeping this material's shader.
    void CopyPropertiesFromMaterial(const Material& other);

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0};
        Vector2 scale{1};
    };
    TextureSlot& Slot(std::string_view name);
    const TextureSlot* FindSlot(std::string_view name) const;
    void Declare(std::string_view name) { declared.emplace(name); }

    std::set<std::string, std::less<>> declared;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, TextureSlot, std::less<>> textures;
    std::set<std::string, std::less<>> keywords;
};

}  // namespace Quornix::Engine
