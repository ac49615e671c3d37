/*
 * Picks a hero's passive spell from its character type in Awake, then forwards the component's
 * lifecycle calls to it. The spell starts as the shared NONE, so each stage can call it without a
 * null check.
 */
#include "effects/ultas/CharacterSpell.h"

#include <string>

#include "effects/ultas/UltaController.h"
#include "heroes/PlayerInstantData.h"
#include "platform/engine/core/Log.h"
#include "platform/net/NetworkView.h"

namespace Quornix::Effects::Ulta {

std::shared_ptr<CharacterSpell> CharacterSpell::NONE() {
    static const std::shared_ptr<CharacterSpell> none = std::make_shared<NoneSpell>();
    return none;
}

void PredatorSpell::OnCreate(Engine::GameObject& hero) {
    // The controller must already be on the hero at this point; without one nothing is changed.
    if (auto* ulta = hero.GetComponent<UltaController>()) ulta->SetUltaPriority(PredatorUltaPriority);
}

std::optional<std::shared_ptr<CharacterSpell>> CharacterSpellHandler::CharTypeToSpell(int charType) {
    // Types 0 to 17 are in range: 7 gives the predator spell, 5 gives NONE, and 18 or -1 is logged
    // and gives nothing.
    if (charType < 0 || charType > LastCharType) {
        Engine::Log::Error("[Ulta] charType вне диапазона: " + std::to_string(charType));
        return std::nullopt;
    }
    if (charType == DatorCharType) return std::make_shared<PredatorSpell>();
    return CharacterSpell::NONE();
}

std::optional<int> CharacterSpellHandler::GetCharType() const {
    auto* view = GetComponent<Net::NetworkView>();
    if (!view) return std::nullopt;
    const auto data = Heroes::PlayerInstantData::Of(*view);
    if (!data) return std::nullopt;
    return data->CharacterID;
}

void CharacterSpellHandler::Awake() {
    // A missing type and one out of range both end in NONE, so the hero still has a spell to call.
    if (const auto type = GetCharType()) _spell = CharTypeToSpell(*type).value_or(CharacterSpell::NONE());
    _spell->OnCreate(*gameObject());
}

void CharacterSpellHandler::Start() {
    _spell->OnStart();
}
void CharacterSpellHandler::Update() {
    _spell->OnUpdate();
}
void CharacterSpellHandler::OnDestroy() {
    _spell->OnDestroy();
}

}  // namespace Quornix::Effects::Ulta
