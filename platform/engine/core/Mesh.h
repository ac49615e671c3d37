#pragma once
#include <memory>
#include <vector>

#include "platform/engine/core/Bounds.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Resources.h"

namespace Quornix::Engine {

class Mesh;

struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    Matrix4 transform{1};
};

// Geometry held in memory: vertices, triangles (three vertex indices each), uvs, normals and colours.
class Mesh final : public Asset {
public:
    const std::vector<Vector3>& Vertices() const { return vertices; }
    const std::vector<int>& Triangles() const { return triangles; }
    const std::vector<Vector2>& Uv() const { return uv; }
    const std::vector<Vector3>& Normals() const { return normals; }
    const std::vector<Color>& Colors() const { return colors; }
    int VertexCount() const { return static_cast<int>(vertices.size()); }

    // Setting vertices or triangles recalculates the bounds. Triangles must come in threes and name
    // existing vertices; per-vertex arrays must match the vertex count. A mismatch is logged and the mesh
    // is left as it was (false).
    void SetVertices(std::vector<Vector3> v);
    bool SetTriangles(std::vector<int> t);
    bool SetUv(std::vector<Vector2> u);
    bool SetNormals(std::vector<Vector3> n);
    bool SetColors(std::vector<Color> c);
    void Clear();

    const Bounds& GetBounds() const { return bounds; }
    void SetBounds(const Bounds& b) { bounds = b; }
    void RecalculateBounds() { bounds = Bounds::Around(vertices); }
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();

    // Replaces this mesh with all of `parts`, each moved by its matrix (when asked).
    void CombineMeshes(const std::vector<CombineInstance>& parts, bool useMatrices = true);

    // A unit cube and a unit quad (in the XY plane, facing -Z) centred on the origin.
    static std::shared_ptr<Mesh> CreateCube();
    static std::shared_ptr<Mesh> CreateQuad();

private:
    bool CheckPerVertex(std::size_t count, const char* what) const;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    Bounds bounds;
};

}  // namespace Quornix::Engine
