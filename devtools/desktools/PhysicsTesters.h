#pragma once
#include <vector>

#include "devtools/desktools/GizmoLine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/LayerMask.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/physics/Rigidbody.h"

namespace Quornix::DevTools {

// Pushes every body within `radius` away from its object, once per tick of `DOIT` in the editor.
class testExplosion : public Engine::Component {
public:
    float radius = 5;
    float power = 10;
    float upforce = 0;
    Engine::ForceMode forceMode = Engine::ForceMode::Force;
    bool DOIT = false;

    // The editor's settings change: with `DOIT` set, clears it and explodes.
    void OnValidate();
    void Explos();

protected:
    bool WantsFrameCalls() const override { return false; }
};

// Each physics step tests a box two units ahead of its object and logs every collider found in it,
// drawing its axes as debug lines.
class testOverlapBox : public Engine::Component {
public:
    bool m_Started = false;
    Engine::LayerMask m_LayerMask = Engine::LayerMask::Everything();
    Engine::Vector3 offset{0};
    Engine::Vector3 Extents{1};

    // This step's debug lines, and the scene view's box edges once started.
    const std::vector<GizmoLine>& DebugLines() const { return debugLines; }
    std::vector<GizmoLine> OnDrawGizmos() const;

protected:
    void Start() override { m_Started = true; }
    void FixedUpdate() override;

private:
    Engine::Vector3 Centre() const;
    Engine::Vector3 Size() const;

    std::vector<GizmoLine> debugLines;
};

}  // namespace Quornix::DevTools
