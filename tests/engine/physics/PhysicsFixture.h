/*
 * Gives the physics tests a world to build small scenes in, a way to step it and a log of
 * contacts. A test places objects with Object, equips them through Body, Box, Sphere and Probe,
 * runs Frames and then reads transforms, queries or the log. The probe's hooks all end in Record,
 * which writes the entry first and then calls the optional callback.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Appends every contact hook it receives as "Hook:OtherObjectName" to a shared log.
class ContactProbe : public Component {
    ENGINE_TYPE(ContactProbe, Component)

public:
    // Not owned, and must outlive its use by the probe; while null, nothing is recorded but
    // onEvent still runs.
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactProbe&, const std::string& other)> onEvent;

    void OnCollisionEnter(const Collision& c) override { Record("Collision", c.gameObject->Name()); }
    void OnTriggerEnter(Collider& other) override { Record("Trigger", other.gameObject().Name()); }
    // The force takes the place of the other object's name, cut to a whole number: 19.62 becomes
    // "19".
    void OnJointBreak(float force) override { Record("Break", std::to_string(static_cast<int>(force))); }

private:
    void Record(const std::string& hook, const std::string& other) {
        // The probe's own object comes first, as in "Ball.Break:19", so entries from several
        // probes can share a log.
        if (log) log->push_back(gameObject().Name() + "." + hook + ":" + other);
        if (onEvent) onEvent(*this, other);
    }
};

// A world with physics at the project's settings, stepped one fixed step per frame.
class PhysicsFixture : public ::testing::Test {
protected:
    // Must stay ahead of physics, which is initialised from it; members are built in declaration
    // order.
    World world;
    PhysicsWorld& physics = world.Service<PhysicsWorld>();
    std::vector<std::string> log;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(Time::kFixedDeltaTime);
    }

    GameObject& Object(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
        GameObject& go = world.CreateGameObject(name, parent);
        go.transform().SetPosition(position);
        return go;
    }
    Rigidbody& Body(GameObject& go, float mass = 1.0f, bool kinematic = false) {
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetIsKinematic(kinematic);
        return rb;
    }
    // Returns the collider so that calls can be chained, for instance to set the layer of its
    // object.
    BoxCollider& Box(GameObject& go, const glm::vec3& size, bool trigger = false) {
        BoxCollider& c = go.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    SphereCollider& Sphere(GameObject& go, float radius, bool trigger = false) {
        SphereCollider& c = go.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    ContactProbe& Probe(GameObject& go) {
        ContactProbe& p = go.AddComponent<ContactProbe>();
        p.log = &log;
        return p;
    }
};

}  // namespace engine::test
