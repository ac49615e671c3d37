/*
 * Drives an animator, a material and a transform straight from key and axis state, once per frame.
 * Start caches the animator and the two shader names that the update later writes into the mesh's
 * material. The optional particle loop runs beside this as a coroutine and shares only the
 * transform with it. A missing animator or mesh switches off its own part, while walking and
 * turning go on.
 */
#include "devtools/desktools/TestAnimatorSystem.h"

#include "platform/engine/core/Application.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Resources.h"
#include "platform/engine/core/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/rendering/Animator.h"
#include "platform/engine/rendering/SkinnedMeshRenderer.h"

namespace Quornix::DevTools {

using Engine::KeyCode;

void TestAnimatorSystem::Start() {
    anm.Reset(GetComponent<Engine::Animator>());
    // The flag is read only here: setting it later starts no loop, and clearing it stops none.
    if (pWork) StartCoroutine(SpawnParticles());
    // Both names are overwritten at start, so values put into these fields earlier are lost.
    shE = ElectroShader;
    shO = OutlineShader;
}

Engine::Routine TestAnimatorSystem::SpawnParticles() {
    while (true) {
        // The check sits inside the loop, so a template name filled in later is picked up at the
        // next period. An empty name skips the spawn but still waits.
        if (!particleObj.empty())
            Engine::Application::Require().GetResources().Instantiate(particleObj, transform()->Position(),
                                                                      transform()->Rotation(), transform());
        co_await Engine::WaitForSeconds{ParticlePeriod};
    }
}

Engine::SkinnedMeshRenderer* TestAnimatorSystem::Mesh() const {
    return GetComponentInChildren<Engine::SkinnedMeshRenderer>(true);
}

void TestAnimatorSystem::SetSkeletonShown(bool shown) {
    if (Engine::Transform* skeleton = transform()->Find("Skeleton")) skeleton->gameObject()->SetActive(shown);
}

void TestAnimatorSystem::Update() {
    const Engine::Input& input = Engine::Input::Current();
    Engine::Animator* animator = anm.Get();
    Engine::SkinnedMeshRenderer* mesh = Mesh();
    if (input.GetKeyDown(KeyCode::E)) {
        if (mesh && mesh->GetMaterial()) mesh->GetMaterial()->shaderName = shE;
        SetSkeletonShown(true);
    }
    // Releasing the key puts the outline shader on, not the one the material had before the press.
    if (input.GetKeyUp(KeyCode::E)) {
        if (mesh && mesh->GetMaterial()) mesh->GetMaterial()->shaderName = shO;
        SetSkeletonShown(false);
    }
    if (input.GetKeyDown(KeyCode::Q)) {
        const int a = Engine::Random::RangeInt(1, 6);
        // Only type 5 uses the blend shape; any other roll sets it back to 0, which undoes an
        // earlier 5.
        if (mesh) mesh->SetBlendShapeWeight(0, a == 5 ? 100.0f : 0.0f);
        if (animator) {
            // The type is set before the trigger so that the animator has it when the transition
            // is taken.
            animator->SetFloat("deathType", static_cast<float>(a));
            animator->SetTrigger("death");
        }
    }
    if (animator) {
        if (input.GetKeyDown(KeyCode::F)) animator->SetBool("fear", true);
        if (input.GetKeyUp(KeyCode::F)) animator->SetBool("fear", false);
        if (input.GetKeyDown(KeyCode::C)) {
            animator->SetFloat("ultimateType", 0);
            animator->SetTrigger("ultimateStart");
            // Index 4 is the fifth child, so at least five children must exist.
            if (transform()->ChildCount() > 4) transform()->GetChild(4)->gameObject()->SetActive(true);
        }
        if (input.GetKeyDown(KeyCode::Space)) {
            animator->SetFloat("meleeAttackType", 0);
            animator->SetTrigger("attackStart");
        }
        if (input.GetKeyUp(KeyCode::Space)) animator->SetTrigger("attackStop");
    }
    const float horizontal = input.GetAxis("Horizontal");
    const float vertical = input.GetAxis("Vertical");
    const bool moving = horizontal != 0 || vertical != 0;
    if (animator) {
        animator->SetBool("run", moving);
        animator->SetFloat("forwardAxis", moving ? vertical : 0);
        animator->SetFloat("sideAxis", moving ? horizontal : 0);
    }
    if (mesh && mesh->GetMaterial()) {
        mesh->GetMaterial()->SetFloat("_RangeOffsetZ", vertical);
        mesh->GetMaterial()->SetFloat("_RangeOffsetX", horizontal);
    }
    const float dt = static_cast<float>(Engine::Time::DeltaTime());
    Engine::Transform* t = transform();
    // Speed is per second: at run_speed 4, full axis and a 0.02 s frame the step is 0.08 units. A
    // negative axis walks backwards. The step uses the heading from before this frame's turn.
    t->SetPosition(t->Position() + t->Forward() * (vertical * run_speed * dt));
    // Full axis turns 180 degrees per second, 3.6 degrees in a 0.02 s frame.
    t->SetRotation(t->Rotation() * Engine::Quat::AngleAxis(horizontal * 180 * dt, Engine::Vec::Up()));
}

}  // namespace Quornix::DevTools
