#pragma once

namespace game {

// A start-up step the container runs after every bound component has been injected.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};

}  // namespace game
