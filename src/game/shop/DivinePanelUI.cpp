/*
 * Draws the membership ladder one tier at a time and sends the player's claims and purchases to
 * it. Refresh is the single drawing path: paging, opening, the ladder's change event and the
 * answer to a request all lead there, and it rebuilds the benefit rows and refills the one package
 * slot. A claim or purchase raises the busy flag, which blocks a second request until the answer
 * lowers it. The badge draws from the same ladder and event, but falls back on the last known tier
 * while no ladder is loaded.
 */
#include "game/shop/DivinePanelUI.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/GameSettings.h"
#include "game/frame/NumberFormatter.h"
#include "game/shop/DivineBenefitRowUI.h"
#include "game/shop/DivinePackageSlotUI.h"
#include "game/shop/DivineSystem.h"

namespace ostras {
namespace {

void ShowDivine(const Ref<Button>& button, bool shown) {
    if (button) button->Owner().SetActive(shown);
}

void EnableDivine(const Ref<Button>& button, bool enabled) {
    if (button) button->interactable = enabled;
}

std::string DivineName(int32_t tier) {
    return format::Fill("Divine {0}", {tier});
}

} // namespace

// The position in the list is the tier: the first entry is tier 1, so inserting or reordering
// entries shifts the texts and prices of those after. The empty fourth field is the icon name,
// which leaves the slot without a picture.
std::vector<TierDisplay> DivinePanelUI::DefaultTiers() {
    return {
        {{"EXP Bonus +5%"},
         "Initiate's Cache",
         "10,000 Diamonds, 10 Universal Challenge Tickets, 10 Targeted Summon Tickets.",
         {},
         200},
        {{"Gold Bonus +5%"},
         "Adept's Cache",
         "30,000 Diamonds, 10 Skill Books, 200 Skill Fragments, 15 Targeted Summon Tickets.",
         {},
         600},
        {{"Gain +1 additional free purchase for all Challenge Tickets in the Shop."},
         "Hunter's Cache",
         "50 Targeted Summon Tickets, 100 Reroll Stones, 10 Universal Challenge Tickets, 60,000 Diamonds.",
         {},
         1200},
        {{"+1 Arena Ticket every day, delivered by Mail."},
         "Forgemaster's Cache",
         "120 Targeted Summon Tickets, 40 Refined Stones, 20 Skill Books, 120,000 Diamonds.",
         {},
         3000},
        {{"EXP Bonus +5% (10% total)", "Gold Bonus +5% (10% total)"},
         "Soulbinder's Cache",
         "250 Targeted Summon Tickets, 2,000 Divine Souls, 200,000 Diamonds.",
         {},
         5000},
        {{"Gain +1 additional purchase for all Challenge Tickets and Arena Ticket in the Diamond Shop."},
         "Sigilbearer's Cache",
         "100 Sigil Tickets, 200 Targeted Summon Tickets, 300,000 Diamonds.",
         {},
         8000},
        {{"+1 Arena Ticket every day (2 total), delivered by Mail."},
         "Refiner's Cache",
         "200 Sigil Tickets, 150 Refined Stones, 600,000 Diamonds.",
         {},
         16000},
        {{"+1 additional Diamond Shop ticket purchase (+2 total)."},
         "Fatecarver's Cache",
         "300 Sigil Tickets, 1,500 Reroll Stones, 900,000 Diamonds.",
         {},
         24000},
        {{"VIP care membership access.", "+1 additional Diamond Shop ticket purchase (+3 total)."},
         "Ascendant's Cache",
         "500 Sigil Tickets, 500 Targeted Summon Tickets, 1,800,000 Diamonds.",
         {},
         40000},
        {{"+1 additional Diamond Shop ticket purchase (+4 total)."},
         "Godform Cache",
         "The Godform Skin, 800 Sigil Tickets, 600 Targeted Summon Tickets, 3,000,000 Diamonds.",
         {},
         60000},
    };
}

// The window

void DivinePanelUI::OnStart() {
    if (closeButton) closeButton->OnClick.Subscribe(this, [this] { Close(); });
    if (prevButton) prevButton->OnClick.Subscribe(this, [this] { Page(-1); });
    if (nextButton) nextButton->OnClick.Subscribe(this, [this] { Page(1); });
    if (claimButton) claimButton->OnClick.Subscribe(this, [this] { OnClaimPressed(); });
}

// The event belongs to the process and not to the scene, so a listener has to take itself off.
// Unsubscribing first keeps a repeated enable from drawing twice for each change.
void DivinePanelUI::OnEnable() {
    DivineSystem::OnStateChanged().UnsubscribeAll(*this);
    DivineSystem::OnStateChanged().Subscribe(this, [this] { Refresh(); });
}

void DivinePanelUI::OnDisable() {
    DivineSystem::OnStateChanged().UnsubscribeAll(*this);
}

// Opens on the tier to be claimed next; with none, on the highest claimed tier, or on tier 1. With
// next tier 4 it shows page 4; with no next tier and 10 claimed, page 10. It draws at once from
// what the ladder holds, then asks the server, whose reply redraws through the change event
// without moving the page.
void DivinePanelUI::Open() {
    if (panelRoot) panelRoot->SetActive(true);
    DivineSystem* ladder = DivineSystem::Instance.Get();
    if (ladder && ladder->NextTier() > 0)
        _viewedTier = ladder->NextTier();
    else
        _viewedTier = ladder && ladder->ClaimedTier() >= 2 ? ladder->ClaimedTier() : 1;
    Refresh();
    if (ladder) ladder->FetchState();
}

void DivinePanelUI::Close() {
    if (panelRoot) panelRoot->SetActive(false);
}

// Also false when an object above the panel is inactive.
bool DivinePanelUI::IsOpen() const {
    return panelRoot && panelRoot->ActiveInHierarchy();
}

// The larger count wins: a ladder of 12 with 10 display entries gives 12 pages, the last two drawn
// with generated texts. The floor of 1 keeps the clamps on the viewed tier valid when both are
// empty.
int32_t DivinePanelUI::TierCount() const {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    const int32_t ladderTiers = ladder ? ladder->TierCount() : 0;
    const auto shown = static_cast<int32_t>(std::min<size_t>(tiers.size(), INT32_MAX));
    return std::max({ladderTiers, shown, 1});
}

void DivinePanelUI::Page(int32_t by) {
    _viewedTier = std::clamp(_viewedTier + by, 1, TierCount());
    Refresh();
}

// Null for a tier outside the display table, which callers replace with generated text. The
// pointer goes into `tiers` and holds only until that list changes.
const TierDisplay* DivinePanelUI::DisplayOf(int32_t tier) const {
    if (tier < 1 || static_cast<size_t>(tier) > tiers.size()) return nullptr;
    return &tiers[static_cast<size_t>(tier - 1)];
}

void DivinePanelUI::Refresh() {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    if (!ladder) return;
    // Clamped again here because the tier count can change with a server reply after the page was
    // chosen.
    _viewedTier = std::clamp(_viewedTier, 1, TierCount());
    const int32_t tier = _viewedTier;

    const int32_t claimed = ladder->ClaimedTier();
    WriteText(currentTierText, DivineName(std::max(claimed, 0)));
    const std::string points = NumberFormatter::Format(ladder->Points());
    // Without a further threshold only the points are written: 150 points show with a threshold of
    // 500 beside them, but alone when it is 0.
    WriteText(pointsText, ladder->NextThreshold() <= 0
                              ? points + " Divine Points"
                              : points + " / " + NumberFormatter::Format(ladder->NextThreshold()) + " Divine Points");
    EnableDivine(prevButton, tier > 1);
    EnableDivine(nextButton, tier < TierCount());
    WriteText(viewedTierText, DivineName(tier));

    const int64_t threshold = ladder->ThresholdFor(tier);
    const std::string needed = NumberFormatter::Format(threshold);
    WriteText(viewedTierStateText, claimed < tier ? "Requires " + needed + " Divine Points" : std::string("Unlocked"));

    // The claim button appears only on the page of the next tier. On other pages its label is left
    // as it was, since it is hidden along with the button.
    const bool isNext = tier == ladder->NextTier();
    ShowDivine(claimButton, isNext);
    EnableDivine(claimButton, isNext && ladder->Claimable() && !_busy);
    if (isNext)
        WriteText(claimButtonLabel,
                  ladder->Claimable() ? format::Fill("Claim Divine {0}", {tier}) : "Need " + needed + " DP");

    RefreshBenefits(tier);
    RefreshPackage(tier);
    if (waitVeil) waitVeil->SetActive(_busy);
}

// Rows are thrown away and made again because the number of lines differs between tiers. A tier
// without benefit lines still gets one row, holding its name.
void DivinePanelUI::RefreshBenefits(int32_t tier) {
    for (const Ref<Object>& row : _benefitRows)
        if (row) Destroy(*row);
    _benefitRows.clear();
    if (!benefitRowContainer || !benefitRowTemplate) return;
    const TierDisplay* display = DisplayOf(tier);
    const std::vector<std::string> lines =
        display && !display->benefitLines.empty() ? display->benefitLines : std::vector<std::string>{DivineName(tier)};
    for (const std::string& line : lines) {
        DivineBenefitRowUI& row = benefitRowTemplate(*benefitRowContainer);
        row.Set(line);
        _benefitRows.emplace_back(&row.Owner());
    }
}

// Creates the slot on the first call that finds both container and template, then only refills it.
// Until both are set, each redraw logs the warning and tries again.
void DivinePanelUI::RefreshPackage(int32_t tier) {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    if (!_packageSlotMade) {
        if (!packageSlotContainer || !packageSlotTemplate) {
            log::Warning("[DivinePanel] No package slot or container: the tier's package will not be shown");
            return;
        }
        _packageSlot = &packageSlotTemplate(*packageSlotContainer);
        _packageSlotMade = true;
    }
    // The made flag stays set even if the slot object has since gone, so the reference is tested
    // separately.
    if (!_packageSlot || !ladder) return;
    const TierDisplay* display = DisplayOf(tier);
    const TierDisplay generated{.packageName = format::Fill("Divine {0} Package", {tier})};
    const TierDisplay& shown = display ? *display : generated;
    // Purchased is tested first, as a bought tier is normally a claimed one too. With tier 3
    // claimed and package 2 bought, package 2 is purchased, 1 and 3 are buyable, and 4 is locked.
    const DivinePackageSlotUI::State state = ladder->IsPackagePurchased(tier) ? DivinePackageSlotUI::State::Purchased
                                             : ladder->ClaimedTier() >= tier  ? DivinePackageSlotUI::State::Buyable
                                                                              : DivinePackageSlotUI::State::Locked;
    _packageSlot->Show(shown.packageName, shown.packageDescription, shown.packagePreview, shown.crystalPrice, state,
                       [this, tier] { OnBuyPressed(tier); });
    // Has to follow Show, which sets the button by state alone and would enable it again in the
    // middle of a request.
    _packageSlot->SetBusy(_busy);
}

void DivinePanelUI::OnClaimPressed() {
    DivineSystem* ladder = DivineSystem::Instance.Get();
    if (!ladder || _busy) return;
    const int32_t tier = _viewedTier;
    // Raised before the redraw and the request, so the button is disabled and the veil is up while
    // the answer is awaited, and an answer that comes at once can still lower it.
    _busy = true;
    Refresh();
    Ref<DivinePanelUI> self = this;
    ladder->Claim(tier, [self, tier](bool ok, const std::optional<std::string>& error) {
        // The request runs on the ladder, not on this window, which may be gone by the time the
        // answer arrives.
        if (!self) return;
        self->_busy = false;
        if (!ok) log::Warning("[DivinePanel] claim {} failed: {}", tier, error.value_or(""));
        // A successful claim has already redrawn through the change event, but with the busy flag
        // still up; this second redraw lifts the veil and frees the buttons.
        self->Refresh();
    });
}

// The tier comes from the slot's callback, fixed when the slot was drawn. Only the slot and the
// veil are updated here; the claim button is held off by the busy test in OnClaimPressed.
void DivinePanelUI::OnBuyPressed(int32_t tier) {
    DivineSystem* ladder = DivineSystem::Instance.Get();
    if (!ladder || _busy) return;
    _busy = true;
    if (_packageSlot) _packageSlot->SetBusy(true);
    if (waitVeil) waitVeil->SetActive(true);
    Ref<DivinePanelUI> self = this;
    ladder->BuyPackage(tier, [self, tier](bool ok, const std::optional<std::string>& error) {
        if (!self) return;
        self->_busy = false;
        if (!ok) log::Warning("[DivinePanel] package {} buy failed: {}", tier, error.value_or(""));
        self->Refresh();
    });
}

// The badge

void DivineBadgeUI::OnStart() {
    if (badgeButton) badgeButton->OnClick.Subscribe(this, [this] { OpenPanel(); });
    if (membershipButton) membershipButton->OnClick.Subscribe(this, [this] { OpenMembership(); });
    Refresh();
}

// Redraws at once, since changes raised while the badge was disabled did not reach it.
void DivineBadgeUI::OnEnable() {
    DivineSystem::OnStateChanged().UnsubscribeAll(*this);
    DivineSystem::OnStateChanged().Subscribe(this, [this] { Refresh(); });
    Refresh();
}

void DivineBadgeUI::OnDisable() {
    DivineSystem::OnStateChanged().UnsubscribeAll(*this);
}

void DivineBadgeUI::Refresh() {
    const DivineSystem* ladder = DivineSystem::Instance.Get();
    // A new scene's ladder has nothing until its first reply, so the tier of the last reply stands
    // in and the badge does not drop to 0 meanwhile.
    const int32_t tier = ladder && ladder->Loaded() ? ladder->ClaimedTier() : DivineSystem::LastKnownTier();
    ShowDivine(badgeButton, true);
    WriteText(badgeLabel, DivineName(tier));
    // A build without a membership page offers none.
    ShowDivine(membershipButton,
               tier >= DivineSystem::MEMBERSHIP_TIER && !GameSettings::Current().membershipUrl.empty());
}

void DivineBadgeUI::OpenPanel() {
    if (divinePanel) divinePanel->Open();
}

void DivineBadgeUI::OpenMembership() {
    // Tested here as well as in Refresh, because this method is public and can be called without
    // the button.
    const std::string& page = GameSettings::Current().membershipUrl;
    if (!page.empty()) Services::Device().OpenUrl(page);
}

} // namespace ostras
