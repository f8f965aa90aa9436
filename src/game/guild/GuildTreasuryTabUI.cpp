#include "game/guild/GuildTreasuryTabUI.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/ScopeExit.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/PlayerInitHelper.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/guild/GuildJson.h"
#include "game/guild/GuildManager.h"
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

void ShowTreasuryPart(const Ref<Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

/// Grows a pool of rows to `count` from `make`, shows the first `count` and hides the rest.
void ShowTreasuryRows(std::vector<Ref<Object>>& pool, size_t count, const std::function<Object&(Object&)>& make,
                      Object& parent) {
    while (pool.size() < count) pool.emplace_back(&make(parent));
    for (size_t i = 0; i < pool.size(); ++i) ShowTreasuryPart(pool[i], i < count);
}

} // namespace

std::string GuildTreasuryTabUI::PackName(std::string_view productId) {
    for (const PackTitle& pack : CRYSTAL_PACK_TITLES)
        if (pack.productId == productId) return std::string(pack.name);
    return std::string(productId);
}

void GuildTreasuryTabUI::OnEnable() {
    if (Ref<GuildTreasuryHelperUI> help = helper) help->Close();
    Refresh();
}

void GuildTreasuryTabUI::Refresh() {
    const Ref<GuildManager> guild = GuildManager::Instance;
    if (!guild) {
        log::Error("[Treasury] No GuildManager: the treasury cannot be fetched.");
        return;
    }
    ShowTreasuryPart(loadingOverlay, true);
    guild->FetchTreasury(
        [self = Ref<GuildTreasuryTabUI>(this)](const GuildTreasuryResponse* reply, const GuildErrorResponse* error) {
            if (!self) return;
            ShowTreasuryPart(self->loadingOverlay, false);
            if (reply) {
                self->Show(*reply);
            } else if (self->messageText) {
                self->messageText->SetText(GuildJson::ErrorText(error));
            }
        });
}

void GuildTreasuryTabUI::Show(GuildTreasuryResponse reply) {
    _last = std::move(reply);
    Redraw();
}

void GuildTreasuryTabUI::Redraw() {
    if (!_last) return;
    const GuildTreasuryResponse& treasury = *_last;
    const float fill = treasury.FillRatio();
    if (Slider* slider = pointsSlider.Get()) slider->SetNormalizedValue(fill);
    if (Image* bar = pointsFill.Get()) bar->fillAmount = fill;
    if (pointsText) pointsText->SetText(format::Fill("{0:N0} / {1:N0}", {treasury.points, treasury.cap}));
    if (unlockedText && !treasury.nodes.empty())
        unlockedText->SetText(format::Fill("{0} / {1}", {treasury.unlockedCount, treasury.nodes.size()}));

    if (nodeContent && nodeTemplate) {
        while (_nodes.size() < treasury.nodes.size()) _nodes.emplace_back(&nodeTemplate(*nodeContent));
        for (size_t i = 0; i < _nodes.size(); ++i) {
            GuildTreasuryNodeUI* node = _nodes[i].Get();
            if (!node) continue;
            if (i < treasury.nodes.size()) {
                node->Bind(&treasury.nodes[i], [self = Ref<GuildTreasuryTabUI>(this)](int index) {
                    if (self) self->OnClaim(index);
                });
            } else {
                node->Bind(nullptr, {});
            }
        }
    }

    if (eventContent && eventTemplate) {
        ShowTreasuryPart(emptyFeedMarker, treasury.events.empty());
        ShowTreasuryRows(_events, treasury.events.size(), eventTemplate, *eventContent);
        for (size_t i = 0; i < treasury.events.size(); ++i) {
            const GuildTreasuryEvent& event = treasury.events[i];
            // One pass: a buyer's name that reads "{1}" stays as it is.
            if (Object* row = _events[i].Get())
                SetRowText(*row, format::Fill(eventFormat, {event.playerName, PackName(event.productId)}));
        }
    }

    if (contributorContent && contributorTemplate) {
        ShowTreasuryRows(_contributors, treasury.contributors.size(), contributorTemplate, *contributorContent);
        for (size_t i = 0; i < treasury.contributors.size(); ++i) {
            const GuildTreasuryContributor& contributor = treasury.contributors[i];
            if (Object* row = _contributors[i].Get())
                SetRowText(
                    *row, format::Fill("{0}. {1}   {2:N0}", {contributor.index, contributor.name, contributor.points}));
        }
    }
}

void GuildTreasuryTabUI::SetRowText(Object& row, std::string_view text) {
    if (Text* label = row.GetInChildren<Text>(true)) label->SetText(text);
}

void GuildTreasuryTabUI::OnClaim(int nodeIdx) {
    if (_claiming || !GuildManager::Instance) return;
    _claiming = true;
    ShowTreasuryPart(loadingOverlay, true);
    StartRoutine(ClaimRoutine(nodeIdx));
}

Routine GuildTreasuryTabUI::ClaimRoutine(int nodeIdx) {
    // Stopped with the tab, the claim is over too.
    const Ref<GuildTreasuryTabUI> self = this;
    const ScopeExit idle([self] {
        if (self) self->_claiming = false;
    });
    std::optional<GuildErrorResponse> refused;
    const CirrelAuthManager* auth = CirrelAuthManager::Instance.Get();
    if (!auth || !auth->IsLoggedIn()) {
        log::Warning("[Treasury] claim {} aborted — not logged in", nodeIdx);
        refused = GuildErrorResponse{.error = "network"};
    } else {
        Result<std::string> body = json::Write(TreasuryNodeBody{.nodeIdx = nodeIdx});
        const ServerReply<GuildTreasuryClaimResponse> reply =
            co_await Settlement::Settle<GuildTreasuryClaimResponse>({.method = HttpMethod::Post,
                                                                     .path = std::string(CLAIM_PATH),
                                                                     .body = body ? *std::move(body) : "{}",
                                                                     .token = TokenUse::Fresh,
                                                                     .timeoutSeconds = GuildManager::TIMEOUT_SECONDS,
                                                                     .label = "Guild treasury claim"},
                                                                    ApplyClaim);
        if (!reply) {
            // A refusal names its code; anything else failed on the way, to the player.
            Result<GuildErrorResponse> refusal = json::Read<GuildErrorResponse>(reply.http.Text());
            refused = refusal && !refusal->error.empty() && reply.http.Status() != 0
                          ? *std::move(refusal)
                          : GuildErrorResponse{.error = "network"};
            log::Warning("[Treasury] claim {} failed: {} ({})", nodeIdx, refused->error, reply.http.Status());
        }
    }
    _claiming = false;
    if (refused) {
        ShowTreasuryPart(loadingOverlay, false);
        if (messageText) messageText->SetText(GuildJson::ErrorText(&*refused));
    }
    Refresh();
}

void GuildTreasuryTabUI::ApplyClaim(const GuildTreasuryClaimResponse& reply) {
    if (reply.HasBalances()) Settlement::ApplyBalances(*reply.gold, *reply.diamond, *reply.crystal, CLAIM_SOURCE);
    if (Ref<GuildManager> guild = GuildManager::Instance) guild->ApplyContribution(reply.contribution);
    if (Ref<ItemManager> stock = ItemManager::Instance) {
        for (const GuildTreasuryGift& gift : reply.gifts) {
            if (gift.itemId.empty() || gift.quantity <= 0) continue;
            if (std::ranges::find(TREASURY_BALANCE_GIFTS, gift.itemId) != TREASURY_BALANCE_GIFTS.end()) continue;
            if (!stock->GrantById(gift.itemId, gift.quantity))
                log::Error(
                    "[Treasury] Item '{}' is not in the ItemDatabase — granted as a generic stack. Add its ItemSO "
                    "to the ItemDatabase asset.",
                    gift.itemId);
        }
    }
    if (Ref<SaveSystem> saves = SaveSystem::Instance) {
        PlayerInitHelper::WriteToSave(saves->CurrentData());
        saves->SaveAndSync();
    }
}

} // namespace ostras
