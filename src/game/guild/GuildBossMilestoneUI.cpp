/*
 * Draws one node from the values given to Bind and passes clicks on through a stored callback. The
 * button is subscribed once, while index and callback are replaced on each Bind, so redrawing
 * never makes one click claim twice.
 */
#include "game/guild/GuildBossMilestoneUI.h"

#include <utility>

#include "base/Format.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ostras {
namespace {

/// Switches a marker only when it shows the other state, so that a redraw leaves a settled marker alone.
void ShowMilestoneMarker(const Ref<Object>& marker, bool shown) {
    if (marker && marker->ActiveSelf() != shown) marker->SetActive(shown);
}

} // namespace

void GuildBossMilestoneUI::Bind(int32_t index, float fraction, int32_t reward, bool unlocked, bool claimed,
                                std::function<void(int32_t)> onClaim) {
    _index = index;
    _onClaim = std::move(onClaim);
    if (!_wired && claimButton) {
        _wired = true;
        claimButton->OnClick.Subscribe(this, [this] {
            if (_onClaim) _onClaim(_index);
        });
    }
    // A fraction of 0.25 reads "25%".
    WriteText(percentText, fmt::format("{}%", RoundToInt(static_cast<double>(fraction * 100.0f))));
    WriteText(rewardText, format::Number(static_cast<int64_t>(reward), "N0"));
    _claimable = unlocked && !claimed;
    SetUsable(claimButton, _claimable);
    ShowMilestoneMarker(readyMarker, _claimable);
    ShowMilestoneMarker(lockedMarker, !unlocked);
    ShowMilestoneMarker(claimedMarker, claimed);
}

// Ending the wait gives the button back only if the last Bind left the milestone claimable, so a
// locked or claimed one stays unusable.
void GuildBossMilestoneUI::SetBusy(bool busy) {
    SetUsable(claimButton, !busy && _claimable);
}

} // namespace ostras
