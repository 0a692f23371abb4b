#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// The built-in shapes, sized as level files expect: box 1 x 1 x 1, sphere of diameter 1, capsule and
// cylinder of radius 0.5 and height 2 along y, plane 10 x 10 in xz facing +y, quad 1 x 1 in xy facing -z
// (towards the camera).
enum class PrimitiveMesh { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };
std::span<const std::pair<const char*, PrimitiveMesh>> EnumNames(PrimitiveMesh);

// Triangles with one normal per vertex. The drawing backends keep a copy on the GPU keyed by Id() and
// upload again when Version() moves on, so whoever fills the vectors directly calls MarkChanged()
// afterwards (SetTriangles does).
class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh() = default;

    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<uint32_t> indices;

    // Never reused within a process, so a backend cache cannot mistake a new mesh for a freed one.
    uint64_t Id() const { return id_; }
    uint64_t Version() const { return version_; }
    void MarkChanged() { ++version_; }
    void Clear();
    // Indices in range, normals matching positions, whole triangles.
    bool IsValid() const;
    // Replaces the contents (the index lists are joined) and orients the triangles; marks the change.
    // A rope's tube: SetTriangles(tube.positions, tube.normals, tube.indices, tube.sectionIndices).
    void SetTriangles(std::span<const glm::vec3> newPositions, std::span<const glm::vec3> newNormals,
                      std::span<const uint32_t> newIndices, std::span<const uint32_t> moreIndices = {});
    // Puts every triangle in the winding the backends treat as its front (counter-clockwise on screen seen
    // from the side its vertex normals point to), whatever order it was listed in.
    void OrientToNormals();

    // Shared, immutable instances of the built-in shapes; None gives an empty mesh.
    static const Mesh& Builtin(PrimitiveMesh kind);
    // The round shapes (sphere, capsule, cylinder) also come with fewer segments around, for small sizes
    // on screen: the level of kRoundDetails at or above `segments` (the full shape beyond the last). Other
    // kinds as Builtin(kind).
    static const Mesh& Builtin(PrimitiveMesh kind, int segments);
    static constexpr int kRoundDetails[] = {8, 12, 16, 24, 32, 48};
    // The fewest segments around (a level of kRoundDetails) whose outline keeps within a tenth of a pixel
    // of the true circle of radius `pixels`.
    static int RoundSegmentsFor(float pixels);

    static Mesh Box();
    static Mesh Sphere(int segments = 48, int rings = 24);
    static Mesh Capsule(int segments = 48, int capRings = 12);
    static Mesh Cylinder(int segments = 48);
    static Mesh Plane();
    static Mesh Quad();

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
