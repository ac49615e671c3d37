#pragma once
#include <vector>

#include "platform/engine/core/Math.h"

namespace Quornix::Engine {

class Mesh;

// Triangle data a mesh collider takes: vertices in the object's space, three indices a triangle, and
// optional per-vertex texture coordinates (uv, and a second set uv2 used by ground decals).
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    // Indices in range, a whole number of triangles and texture coordinates, when given, one per vertex.
    bool IsValid() const;
    // The collider's copy of a render mesh (vertices, triangles, uv).
    static TriangleMesh FromMesh(const Mesh& mesh);
};

}  // namespace Quornix::Engine
