#pragma once

#include <functional>
#include <string_view>

namespace engine {

// The social-platform SDK: initialisation with a completion, app activation and named app events.
class SocialPlatform {
public:
    virtual ~SocialPlatform() = default;
    virtual bool IsInitialized() const = 0;
    // Returns at once; onInitComplete runs on the main thread when initialisation has finished, whether or
    // not it succeeded (IsInitialized tells which).
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    // An app event with only its name: no value, no parameters.
    virtual void LogAppEvent(std::string_view name) = 0;
};

}  // namespace engine
