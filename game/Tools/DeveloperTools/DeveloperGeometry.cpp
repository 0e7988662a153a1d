/*
 * Computes bounding boxes, corrected positions, vertex normals and debug shapes from vertex lists
 * and transforms. The functions keep no state between calls and hand their results back as values,
 * except that the normal calculation rewrites the mesh it is given and the normal view also sets a
 * length through a reference. The normal view draws only normals already in the mesh, so they must
 * be filled in first. A null transform yields a default position or an empty list.
 */
#include "game/Tools/DeveloperTools/DeveloperGeometry.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/text/Format.h"

namespace PelliquinStudio::Tools {

std::string V2::ToString() const { return Engine::Format("({0}, {1})", x, y); }

AABBCC::AABBCC(const std::vector<Engine::Vector3>& vertices) {
    // The code below reads the first vertex, so an empty list must leave here with the zero
    // defaults.
    if (vertices.empty()) return;
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give [5, 7],
    // not [0, 7].
    minX = maxX = vertices[0].x;
    minY = maxY = vertices[0].y;
    minZ = maxZ = vertices[0].z;
    for (const Engine::Vector3& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        minZ = std::min(minZ, v.z);
        maxZ = std::max(maxZ, v.z);
    }
}

std::string AABBCC::ToString() const {
    return Engine::Format("([{0}, {1}], [{2}, {3}], [{4}, {5}])", minX, maxX, minY, maxY, minZ, maxZ);
}

Engine::Vector3 GeometryTools::InsideXZ(const Engine::Transform* point, const AABBCC& box, float epsilon) {
    if (!point) return {};
    Engine::Vector3 p = point->position();
    // The comparisons are strict, so a point exactly on a bound stays put. With minX 0 and epsilon
    // 0.1, x = -2 becomes 0.1.
    if (p.x < box.minX)
        p.x = box.minX + epsilon;
    else if (p.x > box.maxX)
        p.x = box.maxX - epsilon;
    else if (p.z < box.minZ)
        p.z = box.minZ + epsilon;
    else if (p.z > box.maxZ)
        p.z = box.maxZ - epsilon;
    return p;
}

Engine::Vector3 GeometryTools::InsideZ(const Engine::Transform* point, const AABBCC& box) {
    if (!point) return {};
    Engine::Vector3 p = point->position();
    // std::clamp needs its lower limit not above its upper one; for a box with maxZ below minZ the
    // max makes both limits minZ.
    p.z = std::clamp(p.z, box.minZ, std::max(box.minZ, box.maxZ));
    return p;
}

void MeshTools::CalculateNormalsManaged(MeshGeometry& mesh) {
    const size_t count = mesh.vertices.size();
    mesh.normals.resize(count);
    // Testing t + 2 passes over one or two leftover indices and avoids unsigned underflow on an
    // empty list.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        const auto valid = [count](int i) { return i >= 0 && static_cast<size_t>(i) < count; };
        if (!valid(ia) || !valid(ib) || !valid(ic)) continue;
        const Engine::Vector3 a = mesh.vertices[static_cast<size_t>(ia)];
        const Engine::Vector3 b = mesh.vertices[static_cast<size_t>(ib)];
        const Engine::Vector3 c = mesh.vertices[static_cast<size_t>(ic)];
        // The product is left unnormalized, so its length is twice the triangle's area and larger
        // triangles weigh more in a shared vertex's normal.
        const Engine::Vector3 n = Engine::Vector3::Cross(b - a, c - a);
        for (int i : {ia, ib, ic}) mesh.normals[static_cast<size_t>(i)] += n;
    }
    for (Engine::Vector3& n : mesh.normals) n = n.normalized();
}

void DisplayTools::Draw(Engine::Vector3, const std::string&) {}

DebugSphere DisplayTools::DrawSphere(Engine::Vector3 position, Engine::Color color) { return {position, kSphereRadius, color}; }

std::pair<std::vector<DebugSphere>, std::vector<DebugLine>> DisplayTools::DisplayPolygon(
    const std::vector<Engine::Vector3>& vertices, Engine::Color color) {
    std::pair<std::vector<DebugSphere>, std::vector<DebugLine>> shapes;
    for (size_t i = 0; i < vertices.size(); ++i) {
        shapes.first.push_back({vertices[i], kVertexRadius, color});
        // The modulo closes the outline: with 3 vertices, i = 2 links to index 0.
        shapes.second.push_back({vertices[i], vertices[(i + 1) % vertices.size()], color});
    }
    return shapes;
}

std::vector<DebugLine> OriginRays(const Engine::Transform* transform, float measure) {
    if (!transform) return {};
    const Engine::Vector3 at = transform->position();
    return {{at, at + transform->forward() * measure, Engine::Color{0, 0, 1, 1}},
            {at, at + transform->up() * measure, Engine::Color{0, 1, 0, 1}},
            {at, at + transform->right() * measure, Engine::Color{1, 0, 0, 1}}};
}

namespace {
Engine::Vector3 PerAxis(Engine::Vector3 a, Engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
}  // namespace

std::vector<DebugLine> NormalLines(const MeshGeometry& mesh, const Engine::Transform* transform, Engine::Vector3 axisScale,
                                   float& normalLength) {
    if (!transform) return {};
    // A mesh without normals leaves the caller's value as it was.
    if (!mesh.normals.empty()) normalLength = PerAxis(mesh.normals[0], axisScale).magnitude();
    std::vector<DebugLine> lines;
    const size_t count = std::min(mesh.vertices.size(), mesh.normals.size());
    for (size_t i = 0; i < count; ++i) {
        const Engine::Vector3 from =
            transform->rotation() * (PerAxis(mesh.vertices[i], transform->localScale()) + transform->position());
        lines.push_back({from, from + PerAxis(mesh.normals[i], axisScale), Engine::Color{1, 0, 0, 1}});
    }
    return lines;
}

}  // namespace PelliquinStudio::Tools
