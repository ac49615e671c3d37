/*
 * Holds the editing side of a mesh, where uvs, normals and colours are either empty or as long as
 * the vertex array, and triangles index into it. The setters check new data against the current
 * vertices, so vertices have to be set first. Combining builds a separate result and swaps it in
 * at the end, and the cube is made that way from six turned quads.
 */
#include "platform/engine/core/Mesh.h"

#include <algorithm>

#include "platform/engine/core/Log.h"

namespace Quornix::Engine {

bool Mesh::CheckPerVertex(std::size_t count, const char* what) const {
    // An empty array passes, which is how a caller removes uvs, normals or colours.
    if (count == 0 || count == vertices.size()) return true;
    Log::Error("Mesh '" + name + "': " + what + " count " + std::to_string(count) + " does not match " +
               std::to_string(vertices.size()) + " vertices");
    return false;
}

// Replacing vertices keeps the other arrays where they still fit, so a moved shape of the same
// vertex count keeps its uvs and triangles. Normals are kept as they were, and a caller that
// changes the shape has to call RecalculateNormals.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices = std::move(v);
    // Arrays of the old vertex count no longer fit.
    if (!uv.empty() && uv.size() != vertices.size()) uv.clear();
    if (!normals.empty() && normals.size() != vertices.size()) normals.clear();
    if (!colors.empty() && colors.size() != vertices.size()) colors.clear();
    // One index out of range drops the whole list: going from 4 vertices to 3 clears a quad's {0,
    // 1, 2, 0, 2, 3} because of the 3.
    if (std::any_of(triangles.begin(), triangles.end(), [this](int t) { return t >= VertexCount(); })) {
        Log::Warning("Mesh '" + name + "': fewer vertices than the triangles name; triangles cleared");
        triangles.clear();
    }
    RecalculateBounds();
}

bool Mesh::SetTriangles(std::vector<int> t) {
    // An empty list is valid and removes the triangles.
    bool valid = t.size() % 3 == 0;
    for (int index : t) valid = valid && index >= 0 && index < VertexCount();
    if (!valid) {
        Log::Error("Mesh '" + name + "': triangles must come in threes and name existing vertices");
        return false;
    }
    triangles = std::move(t);
    // This overwrites bounds given earlier through SetBounds.
    RecalculateBounds();
    return true;
}

bool Mesh::SetUv(std::vector<Vector2> u) {
    if (!CheckPerVertex(u.size(), "uv")) return false;
    uv = std::move(u);
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> n) {
    if (!CheckPerVertex(n.size(), "normal")) return false;
    normals = std::move(n);
    return true;
}

bool Mesh::SetColors(std::vector<Color> c) {
    if (!CheckPerVertex(c.size(), "colour")) return false;
    colors = std::move(c);
    return true;
}

void Mesh::Clear() {
    vertices.clear();
    triangles.clear();
    uv.clear();
    normals.clear();
    colors.clear();
    bounds = {};
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(vertices.size(), Vector3(0));
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        auto a = static_cast<std::size_t>(triangles[i]), b = static_cast<std::size_t>(triangles[i + 1]),
             c = static_cast<std::size_t>(triangles[i + 2]);
        // Clockwise triangles face the viewer in a left-handed frame.
        Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        sum[a] += face;
        sum[b] += face;
        sum[c] += face;
    }
    // A vertex that no triangle uses keeps a zero normal.
    for (auto& n : sum) n = Vec::Normalized(n);
    normals = std::move(sum);
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, bool useMatrices) {
    // The result is gathered apart from this mesh, so this mesh may itself be one of the parts.
    Mesh out;
    // An optional array survives only if each part that has a mesh supplies it in full; otherwise
    // the combined array would not match the vertex count.
    bool withUv = true, withNormals = true, withColors = true;
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        withUv = withUv && p.mesh->uv.size() == p.mesh->vertices.size();
        withNormals = withNormals && p.mesh->normals.size() == p.mesh->vertices.size();
        withColors = withColors && p.mesh->colors.size() == p.mesh->vertices.size();
    }
    for (const auto& p : parts) {
        if (!p.mesh) continue;
        const Mesh& m = *p.mesh;
        Matrix4 matrix = useMatrices ? p.transform : Matrix4(1);
        // The inverse transpose keeps normals perpendicular to their surface when the matrix
        // scales the axes unequally.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
        // Taken before this part's vertices are added: for a second quad it is 4, so {0, 1, 2}
        // becomes {4, 5, 6}.
        int base = out.VertexCount();
        for (const auto& v : m.vertices) out.vertices.push_back(Vector3(matrix * Vector4(v, 1)));
        for (int t : m.triangles) out.triangles.push_back(base + t);
        if (withUv) out.uv.insert(out.uv.end(), m.uv.begin(), m.uv.end());
        if (withNormals)
            for (const auto& n : m.normals) out.normals.push_back(Vec::Normalized(normalMatrix * n));
        if (withColors) out.colors.insert(out.colors.end(), m.colors.begin(), m.colors.end());
    }
    vertices = std::move(out.vertices);
    triangles = std::move(out.triangles);
    uv = withUv ? std::move(out.uv) : std::vector<Vector2>{};
    normals = withNormals ? std::move(out.normals) : std::vector<Vector3>{};
    colors = withColors ? std::move(out.colors) : std::vector<Color>{};
    RecalculateBounds();
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Quad";
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::CreateCube() {
    // The faces share no vertices, which gives 24 vertices and 36 indices and keeps the normals
    // flat at the edges.
    auto quad = CreateQuad();
    std::vector<CombineInstance> faces;
    // Each face is the quad turned to face outwards and pushed half a unit out.
    for (Vector3 euler : {Vector3(0, 0, 0), Vector3(0, 90, 0), Vector3(0, 180, 0), Vector3(0, 270, 0),
                          Vector3(90, 0, 0), Vector3(-90, 0, 0)}) {
        Quaternion q = Quat::Euler(euler);
        // The offset is turned with the face: at 90 degrees about Y, (0, 0, -0.5) becomes (-0.5,
        // 0, 0).
        Matrix4 m = glm::translate(Matrix4(1), q * Vector3(0, 0, -0.5f)) * glm::mat4_cast(q);
        faces.push_back({quad, m});
    }
    auto cube = std::make_shared<Mesh>();
    cube->CombineMeshes(faces);
    cube->name = "Cube";
    return cube;
}

}  // namespace Quornix::Engine
