#pragma once
#include <memory>
#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/navigation/NavMesh.h"

namespace Quornix::Engine {

struct NavMeshAgentState;

// Moves its object along paths on the application's nav mesh, once per frame in Update. It places itself on
// the mesh when enabled (within NavMesh::OnMeshHorizontal / OnMeshVertical of its position) and again when
// the mesh is rebuilt or its transform is moved by someone else. A disabled agent neither moves nor steers.
// Paths are found at once (never pending); agents do not avoid each other.
class NavMeshAgent final : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    // Slow down on the approach to the destination instead of arriving at full speed.
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    float radius = 0.5f;
    float height = 2.0f;
    float baseOffset = 0.0f;

    // Finds a path to `target` (projected onto the mesh). False when the agent is off the mesh or no path
    // starts.
    bool SetDestination(const Vector3& target);
    Vector3 Destination() const;
    bool HasPath() const;
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const;
    // Along the path's corners to its end; 0 without a path.
    float RemainingDistance() const;
    std::vector<Vector3> PathCorners() const;
    Vector3 SteeringTarget() const;
    void ResetPath();

    bool IsStopped() const { return stopped; }
    void SetIsStopped(bool value) { stopped = value; }
    void Stop() { stopped = true; }
    void Resume() { stopped = false; }

    Vector3 Velocity() const { return velocity; }
    void SetVelocity(const Vector3& value) { velocity = value; }
    Vector3 DesiredVelocity() const { return desiredVelocity; }
    // The simulated position; the transform follows it while updatePosition is on.
    Vector3 NextPosition() const;
    void SetNextPosition(const Vector3& value);

    // Places the agent at the nearest mesh point to `position`, dropping its path.
    bool Warp(const Vector3& position);
    bool IsOnNavMesh() const { return onMesh; }
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Place(const Vector3& position);
    bool Plan(const Vector3& target);
    void WriteTransform();

    std::unique_ptr<NavMeshAgentState> state;
    bool onMesh = false;
    bool stopped = false;
    bool hasPath = false;
    NavMeshPathStatus pathStatus = NavMeshPathStatus::PathInvalid;
    Vector3 destination{0};
    Vector3 velocity{0};
    Vector3 desiredVelocity{0};
    Vector3 lastWritten{0};
    int generation = -1;
};

}  // namespace Quornix::Engine
