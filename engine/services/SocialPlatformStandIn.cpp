/*
 * Records calls in a log and imitates start-up in two steps: Init logs the request and posts the
 * rest to the queue, and that posted work sets the flag by which later calls are marked ignored.
 */
#include "engine/services/SocialPlatformStandIn.h"

#include "engine/services/MainThreadQueue.h"

namespace engine {
namespace {
constexpr const char* kNotInitialised = "not initialised";
}

SocialPlatformStandIn::SocialPlatformStandIn(SocialSettings settings, MainThreadQueue& mainThread,
                                             std::filesystem::path callLog)
    : settings_(std::move(settings)), mainThread_(mainThread), log_("social", std::move(callLog)) {}

void SocialPlatformStandIn::Init(std::function<void()> onInitComplete) {
    log_.Record("init", {{"app_id", settings_.appId}});
    std::weak_ptr<int> alive = alive_;
    mainThread_.Post([this, alive, done = std::move(onInitComplete)] {
        // Must come before any member is touched, since the queue can outlive this object.
        if (alive.expired()) return;
        // Once true it stays true, even if Init runs again.
        initialized_ = initialized_ || settings_.initSucceeds;
        log_.Record("init_complete", {{"initialized", initialized_}});
        // Runs last, so the callback already sees the new IsInitialized.
        if (done) done();
    });
}

void SocialPlatformStandIn::ActivateApp() {
    nlohmann::json args = nlohmann::json::object();
    if (!initialized_) args["ignored"] = kNotInitialised;
    log_.Record("activate_app", std::move(args));
}

void SocialPlatformStandIn::LogAppEvent(std::string_view name) {
    nlohmann::json args = {{"name", name}};
    if (!initialized_) args["ignored"] = kNotInitialised;
    log_.Record("log_app_event", std::move(args));
}

}  // namespace engine
