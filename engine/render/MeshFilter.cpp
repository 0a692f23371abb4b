/*
 * Switches between a shared built-in shape and a mesh the filter owns; choosing a built-in shape
 * destroys the owned one, so references from DynamicMesh end there.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/TypeDefinition.h"

namespace engine {

ENGINE_DEFINE_TYPE(MeshFilter)

void MeshFilter::DeclareFields(FieldList<MeshFilter>& f) {
    f("mesh", &MeshFilter::mesh);
}

void MeshFilter::SetPrimitive(PrimitiveMesh kind) {
    mesh = kind;
    dynamic_.reset();
}

Mesh& MeshFilter::DynamicMesh() {
    if (!dynamic_) dynamic_ = std::make_unique<Mesh>();
    return *dynamic_;
}

const Mesh& MeshFilter::SharedMesh() const {
    return dynamic_ ? *dynamic_ : Mesh::Builtin(mesh);
}

}  // namespace engine
