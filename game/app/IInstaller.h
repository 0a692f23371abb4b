#pragma once

namespace game {

class IContainer;

// Puts components into a container.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void Install(IContainer& container) = 0;
};

}  // namespace game
