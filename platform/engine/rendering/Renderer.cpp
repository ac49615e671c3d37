/*
 * Keeps a renderer's materials in slots, each flagged when its material is the renderer's own.
 * Setting shared materials clears the flag, while GetMaterial and GetMaterials copy a shared
 * material on first use and leave the copy in its slot, so later calls return that same copy.
 */
#include "platform/engine/rendering/Renderer.h"

#include "platform/engine/core/GameObject.h"

namespace Quornix::Engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (slots.empty()) slots.emplace_back();
    slots[0] = {std::move(material), false};
}

std::vector<std::shared_ptr<Material>> Renderer::GetSharedMaterials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (const auto& s : slots) out.push_back(s.material);
    return out;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots.clear();
    for (auto& m : materials) slots.push_back({std::move(m), false});
}

// Replaces the slot's pointer, never the shared asset itself, so changing the copy's own values
// leaves other renderers alone. A null material is returned as it is, with no flag set.
std::shared_ptr<Material> Renderer::Instance(Slot& slot) {
    if (slot.material && !slot.instanced) {
        auto copy = std::make_shared<Material>(*slot.material);
        copy->name += " (Instance)";
        slot.material = std::move(copy);
        slot.instanced = true;
    }
    return slot.material;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
    return slots.empty() ? nullptr : Instance(slots[0]);
}

// Flags the given material as already owned, so GetMaterial returns this very object and makes no
// copy.
void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (slots.empty()) slots.emplace_back();
    slots[0] = {std::move(material), true};
}

std::vector<std::shared_ptr<Material>> Renderer::GetMaterials() {
    std::vector<std::shared_ptr<Material>> out;
    for (auto& s : slots) out.push_back(Instance(s));
    return out;
}

bool Renderer::HasInstancedMaterial() const {
    for (const auto& s : slots)
        if (s.instanced) return true;
    return false;
}

Bounds Renderer::GetBounds() const {
    return GetLocalBounds().Transformed(transform()->LocalToWorldMatrix());
}

}  // namespace Quornix::Engine
