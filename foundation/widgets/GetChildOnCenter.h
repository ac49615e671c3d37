#pragma once
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::UI {
class ScrollView;
}

namespace Quornix::Foundation {

// Follows which child of a scroll list is nearest the centre of the list's panel.
class GetChildOnCenter : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> mCenteredObject;
    Engine::Ref<Engine::Transform> LastCenteredObject;
    // Previous child, new child.
    Engine::Event<Engine::Transform*, Engine::Transform*> OnCenteredObjectChanged;

    void CenteredObjectChanged(Engine::Transform* previous, Engine::Transform* current) {
        OnCenteredObjectChanged.Invoke(previous, current);
    }

protected:
    void Update() override;

private:
    void FindCentered();
    Engine::Ref<UI::ScrollView> mScrollView;
    bool searched = false;
};

}  // namespace Quornix::Foundation
