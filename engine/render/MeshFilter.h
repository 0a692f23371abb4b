#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Which mesh the MeshRenderer on the same object draws: a built-in shape, or a mesh of its own that code
// fills at run time (a rope's tube, a generated shape). A copy of the object takes the built-in shape
// only; its owner refills a dynamic mesh.
class MeshFilter : public Component {
    ENGINE_TYPE(MeshFilter, Component)

public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;

    static void DeclareFields(FieldList<MeshFilter>& f);

    void SetPrimitive(PrimitiveMesh kind);
    // Switches the filter to its own mesh, made empty on first use. Fill it and call MarkChanged().
    Mesh& DynamicMesh();
    bool HasDynamicMesh() const { return dynamic_ != nullptr; }
    // What gets drawn: the dynamic mesh when there is one, else the built-in shape.
    const Mesh& SharedMesh() const;

private:
    std::unique_ptr<Mesh> dynamic_;
};

}  // namespace engine
