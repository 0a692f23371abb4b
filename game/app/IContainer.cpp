/*
 * Resolves injectable fields through the virtual Component, so a lookup can climb the container
 * chain.
 */
#include "game/app/IContainer.h"

namespace game {

void IContainer::InjectFields(void* owner, const Reflector::Fields& fields) {
    for (const InjectableField& field : fields) field.assign(owner, Component(field.type));
}

}  // namespace game
