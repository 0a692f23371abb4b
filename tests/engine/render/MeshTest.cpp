#include <algorithm>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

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

void ExpectSizeAndOutwardNormals(const Mesh& mesh, const MeshCase& shape) {
    ASSERT_TRUE(mesh.IsValid());
    ASSERT_FALSE(mesh.indices.empty());
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    EXPECT_LT(glm::distance(hi, shape.extent), 1e-4f);
    EXPECT_LT(glm::distance(lo, -shape.extent), 1e-4f);
    for (size_t i = 0; i < mesh.normals.size(); ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1.0f, 1e-4f);
        // Every shape is convex around its centre, so its normals point away from it.
        if (shape.closed) {
            EXPECT_GE(glm::dot(mesh.normals[i], mesh.positions[i]), -1e-4f);
        }
    }
}

TEST_P(BuiltinMesh, HasTheDocumentedSizeAndOutwardNormals) {
    ExpectSizeAndOutwardNormals(Mesh::Builtin(GetParam().kind), GetParam());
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

// The round shapes at every detail: the same size, normals and winding, fewer triangles the fewer the
// segments, and the full shape itself at the last level and beyond. Other shapes have one detail.
TEST_P(BuiltinMesh, EveryDetailIsTheSameShape) {
    const PrimitiveMesh kind = GetParam().kind;
    const bool round = kind == PrimitiveMesh::Sphere || kind == PrimitiveMesh::Capsule || kind == PrimitiveMesh::Cylinder;
    size_t triangles = 0;
    for (int segments : Mesh::kRoundDetails) {
        SCOPED_TRACE(segments);
        const Mesh& mesh = Mesh::Builtin(kind, segments);
        if (!round) {
            EXPECT_EQ(&mesh, &Mesh::Builtin(kind));
            continue;
        }
        ExpectSizeAndOutwardNormals(mesh, GetParam());
        ExpectFrontFacesCounterClockwise(mesh);
        EXPECT_GT(mesh.indices.size() / 3, triangles);
        triangles = mesh.indices.size() / 3;
    }
    EXPECT_EQ(&Mesh::Builtin(kind, 48), &Mesh::Builtin(kind));
    EXPECT_EQ(&Mesh::Builtin(kind, 1000), &Mesh::Builtin(kind));
    EXPECT_EQ(&Mesh::Builtin(kind, 0), &Mesh::Builtin(kind, Mesh::kRoundDetails[0]));
    EXPECT_EQ(&Mesh::Builtin(kind, 13), &Mesh::Builtin(kind, 16));  // the next level up
}

// The fewest segments whose outline stays within a tenth of a pixel of the circle, and the full shape
// when no level is enough.
TEST(MeshTest, RoundSegmentsKeepTheOutlineWithinATenthOfAPixel) {
    auto off = [](float radius, int segments) {
        return radius * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments)));
    };
    const int last = Mesh::kRoundDetails[std::size(Mesh::kRoundDetails) - 1];
    int previous = 0;
    for (float radius : {0.0f, 0.1f, 0.5f, 2.0f, 4.0f, 10.0f, 25.0f, 60.0f, 120.0f, 300.0f, 5000.0f}) {
        SCOPED_TRACE(radius);
        const int n = Mesh::RoundSegmentsFor(radius);
        EXPECT_NE(std::find(std::begin(Mesh::kRoundDetails), std::end(Mesh::kRoundDetails), n),
                  std::end(Mesh::kRoundDetails));
        EXPECT_GE(n, previous);
        previous = n;
        if (n != last) {
            EXPECT_LE(off(radius, n), 0.1f);
        }
        if (n != Mesh::kRoundDetails[0]) {
            const int* level = std::find(std::begin(Mesh::kRoundDetails), std::end(Mesh::kRoundDetails), n);
            EXPECT_GT(off(radius, *(level - 1)), 0.1f) << "a coarser level would do";
        }
    }
    EXPECT_EQ(Mesh::RoundSegmentsFor(5000.0f), last);
    EXPECT_EQ(Mesh::RoundSegmentsFor(std::nanf("")), Mesh::kRoundDetails[0]);
    EXPECT_EQ(Mesh::RoundSegmentsFor(-3.0f), Mesh::kRoundDetails[0]);
}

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
