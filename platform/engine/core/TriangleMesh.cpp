/*
 * Checks that a mesh's indices and texture coordinates fit its vertices, and copies render meshes
 * into this form.
 */
#include "platform/engine/core/TriangleMesh.h"

#include "platform/engine/core/Mesh.h"

namespace Quornix::Engine {

// An empty mesh passes: no index is out of range.
bool TriangleMesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!uv2.empty() && uv2.size() != vertices.size()) return false;
    return true;
}

TriangleMesh TriangleMesh::FromMesh(const Mesh& mesh) {
    TriangleMesh out;
    out.vertices = mesh.Vertices();
    out.triangles = mesh.Triangles();
    out.uv = mesh.Uv();
    return out;
}

}  // namespace Quornix::Engine
