/*
 * Draws the guild treasury from the last reply and turns a press on a reward node into a claim.
 * OnEnable starts a fetch; its reply goes through Show into _last, and Redraw fills the bar, the
 * node rows, the feed and the contributors from that copy alone. A claim runs one at a time under
 * _claiming, hands its reward out through the static ApplyClaim, and then fetches again so that
 * the nodes show their new state. Callbacks hold a Ref to the tab and test it before touching any
 * member, since a reply can arrive after the tab has gone.
 */
#include "game/guild/GuildTreasuryTabUI.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/net/Settlement.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
#include "game/guild/GuildRows.h"
#include "game/guild/GuildTreasuryHelperUI.h"
#include "game/guild/GuildTreasuryNodeUI.h"
#include "game/items/ItemManager.h"

namespace ostras {

namespace {

struct PackTitle {
    std::string_view productId;
    std::string_view name;
};

/// What each crystal pack holds, bonus included, as the store names it.
constexpr std::array<PackTitle, 5> CRYSTAL_PACK_TITLES{{{"crystal1000", "1,050 Crystal"},
                                                        {"crystal2000", "2,200 Crystal"},
                                                        {"crystal5000", "5,750 Crystal"},
                                                        {"crystal10000", "12,000 Crystal"},
                                                        {"crystal20000", "25,000 Crystal"}}};

/// Gifts that a claim's reply carries inside its balances and the contribution rather than as goods.
constexpr std::array<std::string_view, 4> TREASURY_BALANCE_GIFTS{"diamond", "gold", "crystal", "contribution"};

// Accepts an unset Ref, so a layout without an overlay or an empty-feed marker still works.
void ShowTreasuryPart(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

} // namespace

// Matches the whole id: "crystal1000" gives "1,050 Crystal", while an id missing from the table
// comes back unchanged, so a new pack shows its raw id in the feed until it is listed.
std::string GuildTreasuryTabUI::PackName(std::string_view productId) {
    for (const PackTitle& pack : CRYSTAL_PACK_TITLES)
        if (pack.productId == productId) return std::string(pack.name);
    return std::string(productId);
}

void GuildTreasuryTabUI::OnEnable() {
    // Closed on every showing, so the tab never opens with the help panel left over from last
    // time.
    if (Ref<GuildTreasuryHelperUI> help = helper) help->Close();
    Refresh();
}

void GuildTreasuryTabUI::Refresh() {
    const Ref<GuildManager> guild = GuildManager::Instance;
    if (!guild) {
        log::Error("[Treasury] No GuildManager: the treasury cannot be fetched.");
        return;
    }
    // Raised only once the guild manager is known to exist; the early return above would otherwise
    // leave the overlay up with no callback to lower it.
    ShowTreasuryPart(loadingOverlay, true);
    guild->FetchTreasury(
        [self = Ref<GuildTreasuryTabUI>(this)](const GuildTreasuryResponse* reply, const GuildErrorResponse* error) {
            if (!self) return;
            ShowTreasuryPart(self->loadingOverlay, false);
            // A null reply means failure. _last is not touched then, so the earlier drawing stays
            // and only the message changes.
            if (reply) {
                self->Show(*reply);
            } else if (self->messageText) {
                self->messageText->SetText(GuildJson::ErrorText(error));
            }
        });
}

// Takes the reply by value because the fetch callback only lends a const pointer; the copy is
// moved into _last, which Redraw reads.
void GuildTreasuryTabUI::Show(GuildTreasuryResponse reply) {
    _last = std::move(reply);
    Redraw();
}

void GuildTreasuryTabUI::Redraw() {
    if (!_last) return;
    const GuildTreasuryResponse& treasury = *_last;
    const float fill = treasury.FillRatio();
    // The slider and the filled image are two optional ways of drawing the same ratio; a layout
    // may wire either, both or neither.
    if (Slider* slider = pointsSlider.Get()) slider->SetNormalizedValue(fill);
    if (Image* bar = pointsFill.Get()) bar->fillAmount = fill;
    if (pointsText) pointsText->SetText(format::Fill("{0:N0} / {1:N0}", {treasury.points, treasury.cap}));
    // With no nodes the label keeps its former text rather than reading "0 / 0".
    if (unlockedText && !treasury.nodes.empty())
        unlockedText->SetText(format::Fill("{0} / {1}", {treasury.unlockedCount, treasury.nodes.size()}));

    if (nodeContent && nodeTemplate) {
        // Rows are reused between draws through _nodes. The loop runs to the returned count, not
        // to the number of nodes, so it indexes only rows that ShowGuildRows reports as shown.
        const size_t shown = ShowGuildRows(_nodes, treasury.nodes.size(), nodeContent.Get(), nodeTemplate);
        for (size_t i = 0; i < shown; ++i)
            _nodes[i]->Bind(&treasury.nodes[i], [self = Ref<GuildTreasuryTabUI>(this)](int index) {
                if (self) self->OnClaim(index);
            });
    }

    if (eventContent && eventTemplate) {
        ShowTreasuryPart(emptyFeedMarker, treasury.events.empty());
        const size_t shown = ShowGuildRows(_events, treasury.events.size(), eventContent.Get(), eventTemplate);
        for (size_t i = 0; i < shown; ++i) {
            const GuildTreasuryEvent& event = treasury.events[i];
            // One pass: a buyer's name that reads "{1}" stays as it is.
            SetRowText(*_events[i], format::Fill(eventFormat, {event.playerName, PackName(event.productId)}));
        }
    }

    // Each of the three lists is drawn only when both its container and its template are set, so
    // one can be left out without affecting the others.
    if (contributorContent && contributorTemplate) {
        const size_t shown =
            ShowGuildRows(_contributors, treasury.contributors.size(), contributorContent.Get(), contributorTemplate);
        for (size_t i = 0; i < shown; ++i) {
            const GuildTreasuryContributor& contributor = treasury.contributors[i];
            SetRowText(*_contributors[i],
                       format::Fill("{0}. {1}   {2:N0}", {contributor.index, contributor.name, contributor.points}));
        }
    }
}

void GuildTreasuryTabUI::SetRowText(Object& row, std::string_view text) {
    if (Text* label = row.GetInChildren<Text>(true)) label->SetText(text);
}

void GuildTreasuryTabUI::OnClaim(int nodeIdx) {
    const Ref<GuildManager> guild = GuildManager::Instance;
    // A second press while a claim is in flight is dropped, so one tab never has two claims
    // pending.
    if (_claiming || !guild) return;
    _claiming = true;
    ShowTreasuryPart(loadingOverlay, true);
    guild->ClaimTreasuryNode(nodeIdx, [self = Ref<GuildTreasuryTabUI>(this)](const GuildTreasuryClaimResponse* reply,
                                                                             const GuildErrorResponse* error) {
        // The server has paid: the reward is the player's whether or not the tab is still there.
        if (reply) ApplyClaim(*reply);
        if (!self) return;
        // Cleared on success and failure alike; otherwise one failed claim would block every later
        // one from this tab.
        self->_claiming = false;
        // Only a failure lowers the overlay here. After a success it stays up and Refresh carries
        // it on until the new treasury arrives.
        if (!reply) {
            ShowTreasuryPart(self->loadingOverlay, false);
            if (self->messageText) self->messageText->SetText(GuildJson::ErrorText(error));
        }
        self->Refresh();
    });
}

// Static and free of tab state, which lets OnClaim run it when the tab is already destroyed. Each
// manager is looked up on its own, so a missing one skips its own step and the rest still happen.
void GuildTreasuryTabUI::ApplyClaim(const GuildTreasuryClaimResponse& reply) {
    // HasBalances guards the three dereferences; a reply without balances leaves the wallet alone.
    if (reply.HasBalances()) Settlement::ApplyBalances(*reply.gold, *reply.diamond, *reply.crystal, CLAIM_SOURCE);
    if (Ref<GuildManager> guild = GuildManager::Instance) guild->ApplyContribution(reply.contribution);
    if (Ref<ItemManager> stock = ItemManager::Instance) {
        for (const GuildTreasuryGift& gift : reply.gifts) {
            if (gift.itemId.empty() || gift.quantity <= 0) continue;
            // Already counted through the balances or the contribution above. A gift of 500
            // "gold", for example, is skipped here, as granting it to the stock too would hand it
            // out twice.
            if (std::ranges::find(TREASURY_BALANCE_GIFTS, gift.itemId) != TREASURY_BALANCE_GIFTS.end()) continue;
            if (!stock->GrantById(gift.itemId, gift.quantity))
                log::Error(
                    "[Treasury] Item '{}' is not in the ItemDatabase — granted as a generic stack. Add its ItemSO "
                    "to the ItemDatabase asset.",
                    gift.itemId);
        }
    }
    // Last on purpose: the player's state is written into the save data first and then saved and
    // synced, so the currency, contribution and items applied above are all in it.
    if (Ref<SaveSystem> saves = SaveSystem::Instance) {
        PlayerInitHelper::WriteToSave(saves->CurrentData());
        saves->SaveAndSync();
    }
}

} // namespace ostras
