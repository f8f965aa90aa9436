#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

/// A multicast callback. Every subscription names an owner and dies with it, so a listener that is destroyed without
/// unsubscribing is simply skipped. Listeners may subscribe, unsubscribe and raise the same event again while it is
/// being raised: those added during a raise first hear the next one, those removed are not called again.
namespace ostras {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    SubscriptionId Subscribe(Ref<Tracked> owner, Listener listener) {
        _subscriptions.push_back({++_lastId, owner, std::move(listener)});
        return _lastId;
    }

    /// For process-wide listeners that have no scene owner (a service, a test).
    SubscriptionId SubscribeForever(Listener listener) {
        _subscriptions.push_back({++_lastId, {}, std::move(listener), true});
        return _lastId;
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& subscription : _subscriptions)
            if (subscription.id == id) Drop(subscription);
        Compact();
    }

    void UnsubscribeAll(const Tracked& owner) {
        for (auto& subscription : _subscriptions)
            if (subscription.owner.Id() == owner.InstanceId()) Drop(subscription);
        Compact();
    }

    void Clear() {
        for (auto& subscription : _subscriptions) Drop(subscription);
        Compact();
    }

    /// Whether that subscription still hears the event: neither dropped nor outlived by its owner.
    bool IsSubscribed(SubscriptionId id) const {
        for (const auto& subscription : _subscriptions)
            if (subscription.id == id) return subscription.Alive();
        return false;
    }

    int ListenerCount() const {
        int count = 0;
        for (const auto& subscription : _subscriptions) count += subscription.Alive() ? 1 : 0;
        return count;
    }

    void Raise(Args... arguments) {
        ++_raising;
        const size_t count = _subscriptions.size();
        for (size_t i = 0; i < count; ++i) {
            if (!_subscriptions[i].Alive()) continue;
            // A copy, since the listener may subscribe and so move the list.
            Listener listener = _subscriptions[i].listener;
            listener(arguments...);
        }
        --_raising;
        Compact();
    }

private:
    struct Subscription {
        SubscriptionId id;
        Ref<Tracked> owner;
        Listener listener;
        bool ownerless = false;

        bool Alive() const { return listener && (ownerless || owner); }
    };

    void Drop(Subscription& subscription) { subscription.listener = nullptr; }

    void Compact() {
        if (_raising == 0) std::erase_if(_subscriptions, [](const Subscription& s) { return !s.Alive(); });
    }

    std::vector<Subscription> _subscriptions;
    SubscriptionId _lastId = 0;
    int _raising = 0;
};

} // namespace ostras
