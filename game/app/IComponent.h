#pragma once

namespace game {

class IContainer;

// An object that puts itself (or services it owns) into a container.
class IComponent {
public:
    virtual ~IComponent() = default;
    virtual void Register(IContainer& container) = 0;
};

}  // namespace game
