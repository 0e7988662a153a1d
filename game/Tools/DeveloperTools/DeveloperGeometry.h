#pragma once
// The developer tools' geometry: integer vectors, a vertex bounding box, keeping a point inside a
// box, normals of a triangle mesh, and the shapes the debug views would draw (spheres, lines,
// rays). The headless engine has no scene view to draw them in; the tools hand the shapes back.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace PelliquinStudio::Tools {

struct V2 {
    int x = 0;
    int y = 0;

    static V2 zero() { return {0, 0}; }
    static V2 one() { return {1, 1}; }
    static V2 up() { return {0, 1}; }
    static V2 right() { return {1, 0}; }

    friend V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
    friend V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
    friend V2 operator*(V2 a, V2 b) { return {a.x * b.x, a.y * b.y}; }
    friend bool operator==(V2 a, V2 b) = default;
    std::string ToString() const;
};

struct V3 {
    int a = 0;
    int b = 0;
    int c = 0;
    V3(int a_, int b_, int c_) : a(a_), b(b_), c(c_) {}
};

// The bounding box of vertices: per axis the smallest and largest coordinate.
struct AABBCC {
    float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

    AABBCC() = default;
    // An empty list gives the empty box at the origin.
    explicit AABBCC(const std::vector<Engine::Vector3>& vertices);
    std::string ToString() const;
};

class GeometryTools {
public:
    GeometryTools() = delete;
    // The world position with its first violated bound (x below, x above, z below, z above)
    // moved epsilon inside; only that coordinate changes.
    static Engine::Vector3 InsideXZ(const Engine::Transform* point, const AABBCC& box, float epsilon);
    // The world position with z clamped into the box.
    static Engine::Vector3 InsideZ(const Engine::Transform* point, const AABBCC& box);
};

// A triangle mesh as the tools work on it.
struct MeshGeometry {
    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector3> normals;  // one per vertex, or empty
    std::vector<int> triangles;            // three vertex indices a triangle
};

class MeshTools {
public:
    MeshTools() = delete;
    // Adds each triangle's (B - A) x (C - A) to its three vertices' normals, starting from the
    // current normals, then makes every normal unit length. Triangles naming a vertex that is not
    // there are passed over.
    static void CalculateNormalsManaged(MeshGeometry& mesh);
};

struct DebugSphere {
    Engine::Vector3 center;
    float radius = 0;
    Engine::Color color;
};
struct DebugLine {
    Engine::Vector3 from;
    Engine::Vector3 to;
    Engine::Color color;
};

class DisplayTools {
public:
    DisplayTools() = delete;
    static constexpr float kSphereRadius = 0.05f;
    static constexpr float kVertexRadius = 0.01f;
    // A text at a point: nothing is drawn.
    static void Draw(Engine::Vector3 position, const std::string& text);
    static DebugSphere DrawSphere(Engine::Vector3 position, Engine::Color color);
    // A small sphere at every vertex and a line from each to the next, the last back to the first.
    static std::pair<std::vector<DebugSphere>, std::vector<DebugLine>> DisplayPolygon(
        const std::vector<Engine::Vector3>& vertices, Engine::Color color);
};

// The three axis rays of an origin marker: forward (blue), up (green), right (red), each `measure` long.
std::vector<DebugLine> OriginRays(const Engine::Transform* transform, float measure);

// The normals a ShowNormals view draws: from each vertex (scaled, moved, rotated as the object
// is) along its normal scaled per axis. `normalLength` becomes the first scaled normal's length.
std::vector<DebugLine> NormalLines(const MeshGeometry& mesh, const Engine::Transform* transform, Engine::Vector3 axisScale,
                                   float& normalLength);

}  // namespace PelliquinStudio::Tools
