/*
 * Checks tube geometry in two ways: one test hands three made-up rings to AppendTube and inspects
 * counts, winding, normals and uvs, the other builds a rope in a World and compares its tube with
 * a straight line. Both index the arrays by one layout: a ring of n sides takes n + 1 vertices,
 * and the surface rings come first, before the two caps.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rope/RopePhysics.h"
#include "engine/rope/TubeMesh.h"

namespace engine {
namespace {

TEST(TubeMesh, RingsCapsAndWindingOfOnePiece) {
    TubeMesh mesh;
    const TubeRing rings[] = {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}}, {{0, 2, 0}, {0, 1, 0}, {1, 0, 0}}};
    mesh.AppendTube(rings, 0.5f, 6);
    // Six sides give 7 vertices a ring, so three rings and two caps make 21 + 14 = 35.
    EXPECT_EQ(mesh.positions.size(), 3u * 7u + 2u * 7u);
    EXPECT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    EXPECT_EQ(mesh.indices.size(), 2u * 6u * 6u);
    EXPECT_EQ(mesh.sectionIndices.size(), 2u * 6u * 3u);
    // The cross product of two edges gives the side a triangle faces by its winding. Swapping two
    // indices flips its sign and fails the check.
    auto outward = [&](const std::vector<uint32_t>& list, auto centreOf) {
        for (size_t i = 0; i < list.size(); i += 3) {
            const glm::vec3 a = mesh.positions[list[i]], b = mesh.positions[list[i + 1]], c = mesh.positions[list[i + 2]];
            const glm::vec3 n = glm::cross(b - a, c - a);
            const glm::vec3 mid = (a + b + c) / 3.0f;
            EXPECT_GT(glm::dot(n, mid - centreOf(mid)), 0) << "triangle " << i / 3;
        }
    };
    // Surface triangles face away from the axis; caps face away from the middle of the tube.
    outward(mesh.indices, [](const glm::vec3& p) { return glm::vec3(0, p.y, 0); });
    outward(mesh.sectionIndices, [](const glm::vec3&) { return glm::vec3(0, 1, 0); });
    // Vertices 0 to 20 are the three surface rings; the caps after them are left out.
    for (size_t i = 0; i < 21; ++i) {
        EXPECT_NEAR(glm::length(mesh.normals[i]), 1, 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec2(mesh.positions[i].x, mesh.positions[i].z)), 0.5f, 1e-5f);
    }
    // Vertex 14 opens the third ring, at length 2 on a tube of diameter 1.
    EXPECT_FLOAT_EQ(mesh.uvs[14].y, 2.0f);  // two diameters along
}

TEST(TubeMesh, RopeTubeRunsThroughItsLinksInTheRopesOwnSpace) {
    World world;
    GameObject& anchor = world.CreateGameObject("Anchor");
    anchor.transform().SetPosition({3, 3, 0});
    GameObject& end = world.CreateGameObject("End");
    end.transform().SetPosition({3, 2, 0});
    end.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& ropeObject = world.CreateGameObject("Rope");
    ropeObject.transform().SetPosition({2, 0, 0});
    auto& rope = ropeObject.AddComponent<RopePhysics>();
    rope.startObject = &anchor;
    rope.endObject = &end;
    rope.Regenerate();
    const TubeMesh mesh = rope.BuildTubeMesh(8);
    // One piece: a ring at each joint and at both ends, 9 vertices each, plus two caps.
    EXPECT_EQ(mesh.positions.size(), 11u * 9u + 2u * 9u);
    EXPECT_EQ(mesh.indices.size(), 10u * 8u * 6u);
    for (size_t ring = 0; ring < 11; ++ring) {
        glm::vec3 centre(0.0f);
        for (size_t v = 0; v < 8; ++v) centre += mesh.positions[ring * 9 + v] / 8.0f;
        // The anchor at (3, 3, 0) less the rope object's (2, 0, 0) puts ring 0 at (1, 3, 0); ten
        // steps of 0.1 reach the end at (1, 2, 0).
        EXPECT_NEAR(glm::distance(centre, glm::vec3(1, 3 - 0.1f * static_cast<float>(ring), 0)), 0, 1e-4f) << ring;
        EXPECT_NEAR(glm::distance(mesh.positions[ring * 9], centre), rope.diameter / 2, 1e-4f);
    }
}

}  // namespace
}  // namespace engine
