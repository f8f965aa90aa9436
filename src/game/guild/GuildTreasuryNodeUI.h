#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// One reward node along the treasury's bar: the points that reach it, its gifts, and where the player stands with
/// it — locked, theirs to claim, claimed, or reached before they joined and so not theirs. Only a claimable node's
/// button works; the others sit dimmed.
namespace ostras {

class Button;
class Image;
class Object;
class OpacityGroup;
class Text;
struct GuildTreasuryNodeInfo;

class GuildTreasuryNodeUI : public Component {
public:
    struct GiftSlot {
        Ref<Object> root;
        Ref<Image> icon;
        Ref<Text> quantityText;
    };

    Ref<Text> thresholdText;
    /// In the order of the node's gifts; a node with fewer gifts hides the rest.
    std::vector<GiftSlot> giftSlots;
    std::string quantityFormat = "{0:N0}";
    Ref<Button> claimButton;
    Ref<Object> lockedMarker;
    Ref<Object> claimedMarker;
    Ref<Object> claimableGlow;
    Ref<Object> notYoursMarker;
    Ref<Text> notYoursText;
    std::string notYoursMessage = "Unlocked before you joined";
    /// Dims the node that is neither claimable nor claimed.
    Ref<OpacityGroup> dimGroup;
    float dimAlpha = 0.45f;

    /// Draws `info`, or hides the row for none; a press on the claim button hands `onClaim` the node's index.
    void Bind(const GuildTreasuryNodeInfo* info, std::function<void(int)> onClaim);
    /// The node's index as the server numbers it; -1 before the first node.
    int ClaimIndex() const { return _claimIndex; }

protected:
    void OnCreate() override;

private:
    int _claimIndex = -1;
    std::function<void(int)> _onClaim;
};

} // namespace ostras
