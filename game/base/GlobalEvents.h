#pragma once

#include <memory>

#include "engine/core/Event.h"
#include "game/base/GlobalEventsMaitenance.h"

namespace game {

// The typed global event bus: one channel per event type T, made on first use and kept for the whole
// process. GlobalEvents<> is the untyped base every channel shares, so the registry can list them all.
template <typename T = void>
class GlobalEvents;

template <>
class GlobalEvents<void> {
public:
    virtual ~GlobalEvents() = default;
    GlobalEvents(const GlobalEvents&) = delete;
    GlobalEvents& operator=(const GlobalEvents&) = delete;

protected:
    GlobalEvents() = default;
};

template <typename T>
class GlobalEvents : public GlobalEvents<> {
public:
    // The subscribers of the channel of T. The first subscription registers the channel with
    // GlobalEventsMaitenance; removing a subscriber leaves the channel registered.
    class HappenedEvent {
    public:
        template <typename Owner>
        void Add(Owner* owner, void (Owner::*handler)(T)) {
            GlobalEvents& channel = EventSystemInstance();
            if (channel.m_eventBackingDelegate.Empty()) GlobalEventsMaitenance::RegisterNewEventSystem(channel);
            channel.m_eventBackingDelegate.Add(owner, handler);
        }
        template <typename Owner>
        void Remove(Owner* owner, void (Owner::*handler)(T)) {
            EventSystemInstance().m_eventBackingDelegate.Remove(owner, handler);
        }
        void Add(const engine::HandlerKey& key, std::function<void(T)> handler) {
            GlobalEvents& channel = EventSystemInstance();
            if (channel.m_eventBackingDelegate.Empty()) GlobalEventsMaitenance::RegisterNewEventSystem(channel);
            channel.m_eventBackingDelegate.Add(key, std::move(handler));
        }
        void Remove(const engine::HandlerKey& key) { EventSystemInstance().m_eventBackingDelegate.Remove(key); }
        size_t Count() const { return EventSystemInstance().m_eventBackingDelegate.Count(); }
    };

    static inline HappenedEvent Happened;

    // The channel of T, made on first access.
    static GlobalEvents& EventSystemInstance() {
        if (!s_eventSystemInstance) s_eventSystemInstance.reset(new GlobalEvents());
        return *s_eventSystemInstance;
    }

    // Raises the channel: every subscriber in subscription order; with none, nothing happens (the channel is
    // still made).
    static void Call(T eventData) { EventSystemInstance().m_eventBackingDelegate.Invoke(eventData); }

private:
    GlobalEvents() = default;

    static inline std::unique_ptr<GlobalEvents> s_eventSystemInstance;
    engine::Event<T> m_eventBackingDelegate;
};

}  // namespace game
