#pragma once

// Include in the source file of a type that uses ENGINE_DEFINE_TYPE: it brings the field operations that
// the type's DeclareFields instantiates.
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeInfo.h"
