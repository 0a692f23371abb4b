#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

struct MeshCase {
    const char* name;
    PrimitiveMesh kind;
    glm::vec3 extent;  // half size of the bounding box
    bool closed;
};
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

class BuiltinMesh : public ::testing::TestWithParam<MeshCase> {};

TEST_P(BuiltinMesh, HasTheDocumentedSizeAndOutwardNormals) {
    const Mesh& mesh = Mesh::Builtin(GetParam().kind);
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_FALSE(mesh.indices.empty());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 e = GetParam().extent;
    EXPECT_LT(glm::distance(hi, e), 1e-4f);
    EXPECT_LT(glm::distance(lo, -e), 1e-4f);
    for (size_t i = 0; i < mesh.normals.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
        // Every shape is convex around its centre, so its normals point away from it.
        if (GetParam().closed) {
            EXPECT_GE(glm::dot(mesh.normals[i], mesh.positions[i]), -1e-4f);
        }
    }
}

// The backends cull clockwise triangles on screen; every face of a mesh that looks at the camera must come
// out counter-clockwise there, and every face looking away clockwise.
void ExpectFrontFacesCounterClockwise(const Mesh& mesh) {
    World world;
    world.Service<Input>().SetScreenSize({540, 960});
    GameObject& go = world.CreateGameObject("Camera");
    go.transform().SetPosition({0, 3, -10});
    go.transform().LookAt({0, 0, 0});
    const Camera& camera = go.AddComponent<Camera>();
    int front = 0;
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        glm::vec3 s[3], p[3];
        glm::vec3 normal(0.0f);
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = mesh.indices[t + static_cast<size_t>(k)];
            p[k] = mesh.positions[i];
            s[k] = camera.WorldToScreenPoint(p[k]);
            normal += mesh.normals[i];
        }
        // The face's own plane, on the side its vertex normals call outside.
        glm::vec3 outward = glm::cross(p[1] - p[0], p[2] - p[0]);
        if (glm::dot(outward, normal) < 0) outward = -outward;
        const glm::vec3 centre = (p[0] + p[1] + p[2]) / 3.0f;
        const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        const float facing = glm::dot(outward, go.transform().Position() - centre);
        if (std::abs(area) < 1e-3f || std::abs(facing) < 1e-3f) continue;  // degenerate or edge-on
        EXPECT_EQ(area > 0, facing > 0) << "triangle " << t / 3;
        front += facing > 0;
    }
    EXPECT_GT(front, 0);
}

TEST_P(BuiltinMesh, FacesTowardsTheCameraRunCounterClockwiseOnScreen) {
    ExpectFrontFacesCounterClockwise(Mesh::Builtin(GetParam().kind));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, BuiltinMesh,
    ::testing::Values(MeshCase{"Box", PrimitiveMesh::Box, {0.5f, 0.5f, 0.5f}, true},
                      MeshCase{"Sphere", PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, true},
                      MeshCase{"Capsule", PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}, true},
                      MeshCase{"Cylinder", PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                      MeshCase{"Plane", PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}, false},
                      MeshCase{"Quad", PrimitiveMesh::Quad, {0.5f, 0.5f, 0.0f}, false}),
    [](const ::testing::TestParamInfo<MeshCase>& param) { return std::string(param.param.name); });

// A mesh filled at run time (a rope's tube) in either winding ends up drawn from its outside.
TEST(MeshTest, FilledTrianglesAreOrientedByTheirNormals) {
    const Mesh source = Mesh::Cylinder(12);
    std::vector<uint32_t> surface, caps;
    for (size_t t = 0; t < source.indices.size(); t += 3) {
        auto& list = std::abs(source.normals[source.indices[t]].y) > 0.5f ? caps : surface;
        list.insert(list.end(), {source.indices[t], source.indices[t + 2], source.indices[t + 1]});
    }
    Mesh filled;
    const uint64_t version = filled.Version();
    filled.SetTriangles(source.positions, source.normals, surface, caps);
    EXPECT_GT(filled.Version(), version);
    EXPECT_EQ(filled.indices.size(), source.indices.size());
    ExpectFrontFacesCounterClockwise(filled);
}

TEST(MeshTest, CopiesAreNewMeshesAndEditsMoveTheVersion) {
    Mesh a = Mesh::Box();
    const Mesh b = a;
    EXPECT_NE(a.Id(), b.Id());
    const uint64_t before = a.Version();
    a.positions[0].x += 1;
    a.MarkChanged();
    EXPECT_GT(a.Version(), before);
    a.indices.push_back(static_cast<uint32_t>(a.positions.size()));
    EXPECT_FALSE(a.IsValid());
}

}  // namespace
}  // namespace engine
