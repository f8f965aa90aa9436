#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// Sits on each of the hero's models, whose clips call their events on the model, and passes every event on by
/// name to the hero's root, where the controller and the weapon skills answer them. The hero may carry several
/// models; only the one shown relays, so a hidden model's clip never drives the hero. An event nobody on the root
/// answers is dropped without a word.
namespace ostras {

class PlayerController;

class AnimEventRelay : public Component {
public:
    void SetActive(bool active) { _isActiveModel = active; }
    bool CanRelay() const;
    /// Relays an event of any name, with its argument.
    void OnAnimationEvent(std::string_view eventName, const MessageArgument& argument = {});

    /// The events the hero's clips call, which the relay passes on.
    static bool IsRelayed(std::string_view eventName);

private:
    void OnStart() override;
    bool OnMessage(std::string_view name, const MessageArgument& argument) override;

    Ref<PlayerController> _pc;
    bool _isActiveModel = true;
};

} // namespace ostras
