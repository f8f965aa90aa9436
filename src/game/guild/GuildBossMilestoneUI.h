#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One damage milestone of the guild boss tab: the share of the pool it asks for, the contribution it pays, and
/// whether it is locked, ready to claim or claimed. Its claim button hands the node's index back to the tab.
namespace ostras {

class Button;
class Object;
class Text;

class GuildBossMilestoneUI : public Component {
public:
    Ref<Text> percentText;
    Ref<Text> rewardText;
    Ref<Button> claimButton;
    Ref<Object> lockedMarker;
    Ref<Object> claimedMarker;
    Ref<Object> readyMarker;

    /// `fraction` is the milestone's share of the pool, 0..1; a click on the claim button calls `onClaim(index)`.
    void Bind(int32_t index, float fraction, int32_t reward, bool unlocked, bool claimed,
              std::function<void(int32_t)> onClaim);
    /// While a claim is on its way the button waits.
    void SetBusy(bool busy);

    int32_t Index() const { return _index; }
    bool Claimable() const { return _claimable; }

private:
    int32_t _index = -1;
    bool _claimable = false;
    std::function<void(int32_t)> _onClaim;
    bool _wired = false;
};

} // namespace ostras
