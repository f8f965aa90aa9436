#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The membership ladder's window: the ten tiers paged one at a time, the player's tier and points, the viewed
/// tier's threshold and benefits, the claim of the next tier, and the viewed tier's one-time package. It keeps only
/// the page it shows and whether a claim or purchase is under way, one at a time; everything else it draws from the
/// ladder, again whenever the ladder changes. What a package holds and costs is the server's: the display table
/// only describes it.
namespace ostras {

class Button;
class DivineBenefitRowUI;
class DivinePackageSlotUI;
class Object;
class Text;

/// How the window shows one tier.
struct TierDisplay {
    std::vector<std::string> benefitLines;
    std::string packageName;
    std::string packageDescription;
    /// An icon name; empty for none.
    std::string packagePreview;
    /// The package's price in crystals, as shown.
    int64_t crystalPrice = 0;
};

class DivinePanelUI : public Component {
public:
    Ref<Object> panelRoot;
    Ref<Button> closeButton;
    Ref<Text> currentTierText;
    Ref<Text> pointsText;
    Ref<Button> prevButton;
    Ref<Button> nextButton;
    Ref<Text> viewedTierText;
    Ref<Text> viewedTierStateText;
    Ref<Button> claimButton;
    Ref<Text> claimButtonLabel;
    /// Holds one row a benefit line of the viewed tier, made again at every redraw.
    Ref<Object> benefitRowContainer;
    std::function<DivineBenefitRowUI&(Object& container)> benefitRowTemplate;
    /// Holds the package slot, made once.
    Ref<Object> packageSlotContainer;
    std::function<DivinePackageSlotUI&(Object& container)> packageSlotTemplate;
    /// Shows while a claim or purchase waits for the server.
    Ref<Object> waitVeil;
    /// Tier 1 first.
    std::vector<TierDisplay> tiers = DefaultTiers();

    void Open();
    void Close();
    bool IsOpen() const;
    void Refresh();
    /// The ladder's tiers, the display table's, and at least 1.
    int32_t TierCount() const;
    int32_t ViewedTier() const { return _viewedTier; }
    bool Busy() const { return _busy; }
    void OnClaimPressed();
    void OnBuyPressed(int32_t tier);

    static std::vector<TierDisplay> DefaultTiers();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    void Page(int32_t by);
    void RefreshBenefits(int32_t tier);
    void RefreshPackage(int32_t tier);
    const TierDisplay* DisplayOf(int32_t tier) const;

    std::vector<Ref<Object>> _benefitRows;
    Ref<DivinePackageSlotUI> _packageSlot;
    bool _packageSlotMade = false;
    int32_t _viewedTier = 1;
    bool _busy = false;
};

/// A small widget of the play screen: the claimed tier, which opens the ladder's window, and from tier 9 on the way
/// to the membership's web page.
class DivineBadgeUI : public Component {
public:
    Ref<Button> badgeButton;
    Ref<Text> badgeLabel;
    Ref<Button> membershipButton;
    Ref<DivinePanelUI> divinePanel;

    void Refresh();
    void OpenPanel();
    /// Opens the membership's web page (a setting) in the player's browser.
    void OpenMembership();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ostras
