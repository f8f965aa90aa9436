#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// The guild window's Treasury tab: the week's points bar, which the crystal packs members buy fill (the server
/// counts them; the client adds none), the reward nodes along it, which every member claims for themselves, the
/// feed of recent packs and the list of contributors. Each showing fetches the treasury afresh, and so does each
/// claim once settled; the tab keeps only the last reply, which a failed fetch leaves drawn.
namespace ostras {

class GuildTreasuryHelperUI;
class GuildTreasuryNodeUI;
class Image;
class Object;
class Slider;
class Text;

class GuildTreasuryTabUI : public Component {
public:
    static constexpr std::string_view EVENT_FORMAT = "{0} purchased {1}. Everyone received a reward!";
    /// The source of a claim's balances, in the wallet's log.
    static constexpr std::string_view CLAIM_SOURCE = "Guild Treasury";

    Ref<Slider> pointsSlider;
    Ref<Image> pointsFill;
    Ref<Text> pointsText;
    Ref<Text> unlockedText;
    Ref<Object> nodeContent;
    std::function<GuildTreasuryNodeUI&(Object& parent)> nodeTemplate;
    /// A feed row and a contributor row each need one text in them.
    Ref<Object> eventContent;
    std::function<Object&(Object& parent)> eventTemplate;
    /// The buyer's name and the pack's.
    std::string eventFormat{EVENT_FORMAT};
    Ref<Object> emptyFeedMarker;
    Ref<Object> contributorContent;
    std::function<Object&(Object& parent)> contributorTemplate;
    Ref<GuildTreasuryHelperUI> helper;
    Ref<Object> loadingOverlay;
    /// Written on failures only.
    Ref<Text> messageText;

    /// Fetches the treasury and draws it.
    void Refresh();
    /// A node's claim, which the guild service settles: its reply is applied under the settle lock, even when the tab
    /// has gone meanwhile. The treasury is fetched again whatever the outcome.
    void OnClaim(int nodeIdx);
    bool IsClaiming() const { return _claiming; }
    /// Keeps a fetched treasury and draws it.
    void Show(GuildTreasuryResponse reply);
    const std::optional<GuildTreasuryResponse>& LastReply() const { return _last; }

    /// Hands a settled claim to the player: its balances (currency gifts inside them) to the wallet, the
    /// contribution to the guild state, each item gift to the stock by its category; then saves and uploads.
    static void ApplyClaim(const GuildTreasuryClaimResponse& reply);
    /// The feed's name of a crystal pack; any other product as it is.
    static std::string PackName(std::string_view productId);

protected:
    void OnEnable() override;

private:
    void Redraw();
    /// The first text under a row made from a template.
    static void SetRowText(Object& row, std::string_view text);

    std::vector<Ref<GuildTreasuryNodeUI>> _nodes;
    std::vector<Ref<Object>> _events;
    std::vector<Ref<Object>> _contributors;
    std::optional<GuildTreasuryResponse> _last;
    bool _claiming = false;
};

} // namespace ostras
