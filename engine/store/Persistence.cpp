/*
 * Both calls are empty: files written here already last.
 */
#include "engine/store/Persistence.h"

namespace engine {

void Persistence::Start() {}

void Persistence::Flush() {}

}  // namespace engine
