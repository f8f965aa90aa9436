/*
 * Sends summon requests to the server and turns the replies into equipment, summon levels and
 * milestone bonuses. The public summon calls refuse while another is under way, then go through
 * StartSummon and SummonRoutine, which settles the request and hands the reply to the matching
 * Process method. Those methods build the pieces, raise the counters kept for each summon type,
 * add earned bonuses and fill the inventory. The free summons of the day and the two passes that
 * raise the effective level are kept here as well. FromSaveData and ToSaveData carry all this
 * between sessions, apart from the targeted weapon choice.
 */
#include "game/shop/GachaSystem.h"

#include <algorithm>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "engine/scene/Object.h"
#include "engine/services/Services.h"
#include "game/frame/GameTime.h"
#include "game/frame/ServerTimeManager.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/items/EquipmentItem.h"
#include "game/items/InventoryManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

// OnCreate gives each of these types its counters, and FromSaveData drops saved rows of a type
// that is not listed, so a new type has to be added here to keep its progress.
constexpr std::array<SummonType, 7> SUMMON_TYPES{SummonType::All,      SummonType::Weapon, SummonType::Helmet,
                                                 SummonType::Bracelet, SummonType::Ring,   SummonType::Armor,
                                                 SummonType::Boots};

} // namespace

// The numbers are running totals, not gaps: after the 200 bonus, 200 more pulls reach the one at
// 400. ProcessMilestones stops at the first row not reached, so the rows must stay in rising
// order. The repeating row is an exception, being measured by a counter of its own. A type's saved
// bonus level is the index of its next row, so inserting or moving rows changes what existing
// saves mean.
const std::array<GachaSystem::BonusMilestone, 10> GachaSystem::BONUS_TABLE{{
    {100, {EquipTier::B, 1}, false},
    {200, {EquipTier::B, 4}, false},
    {400, {EquipTier::A, 1}, false},
    {700, {EquipTier::A, 2}, false},
    {1000, {EquipTier::A, 3}, false},
    {2000, {EquipTier::S, 1}, false},
    {4000, {EquipTier::S, 2}, false},
    {6500, {EquipTier::S, 3}, false},
    {9900, {EquipTier::SS, 1}, false},
    {REPEAT_INTERVAL, {EquipTier::SS, 2}, true},
}};

namespace {

// Passes run by the server's clock; the device's clock stands in only while there is no time
// manager.
int64_t GachaServerUnixNow() {
    if (auto clock = ServerTimeManager::Instance) return clock->UtcNow().UnixSeconds();
    return GameTime::DeviceUtcNow().UnixSeconds();
}

// Reads without inserting, so const queries can use it and a type without an entry counts as 0.
int32_t SummonCounterOf(const std::map<SummonType, int32_t>& counters, SummonType type) {
    auto found = counters.find(type);
    return found == counters.end() ? 0 : found->second;
}

// Inserts a missing entry as 0. The reference stays valid while other types are added, since a
// std::map does not move its elements.
int32_t& SummonCounter(std::map<SummonType, int32_t>& counters, SummonType type) {
    return counters.try_emplace(type, 0).first->second;
}

// Stops at the largest 32-bit value instead of wrapping to a negative total, which would put
// reached milestones out of reach again.
void RaiseSummonCounter(int32_t& counter, int64_t amount) {
    counter = SaturateCast<int32_t>(SaturatingAdd<int64_t>(counter, amount));
}

} // namespace

void GachaSystem::OnCreate() {
    // A second instance removes itself and leaves the registered one and its counters in charge.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    for (SummonType type : SUMMON_TYPES) {
        // An entry that already exists keeps its value, so this only fills gaps.
        _totalSummons.try_emplace(type, 0);
        _bonusLevel.try_emplace(type, 0);
        _repeatCounter.try_emplace(type, 0);
    }
}

void GachaSystem::OnDestroy() {
    // A duplicate destroyed by OnCreate also comes through here, and must not clear the reference
    // to the instance that stays.
    if (Instance.Get() == this) Instance.Reset();
}

// Summons.

void GachaSystem::Summon(SummonType type, int32_t count, ItemsDone onDone) {
    // A refused call answers at once with no value and sends nothing.
    if (_spending || count < 1) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    // Shared by the two callbacks below: the first fills it when a reply is applied, the second
    // reads it at the end. If no reply was applied it is still empty, and that is how the caller
    // learns of a failure.
    auto results = std::make_shared<std::optional<Items>>();
    StartSummon(
        {.summonType = std::string(EnumName(type)), .count = count, .targetedType = _pendingTargetedType},
        [this, type, results](const SummonResponse& reply) { *results = ProcessPieces(type, reply); },
        [results, onDone = std::move(onDone)] {
            if (onDone) onDone(*results);
        });
}

void GachaSystem::FreeSummon(ItemsDone onDone) {
    if (_spending) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    auto results = std::make_shared<std::optional<Items>>();
    StartSummon(
        {.summonType = SUMMON_KIND_FREE, .count = 0, .targetedType = _pendingTargetedType},
        [this, results](const SummonResponse& reply) {
            // Taken before the pieces are processed, so the day's use is updated even by a reply
            // that holds no piece.
            SetFreeUsedFromServer(reply.freeUsed);
            *results = ProcessPieces(SummonType::All, reply);
        },
        [results, onDone = std::move(onDone)] {
            if (onDone) onDone(*results);
        });
}

// An out-of-range count is brought into the bulk range instead of being refused. The grouped flag
// goes with ProcessBulk, which reads a quantity for each piece of the reply.
void GachaSystem::BulkSummon(SummonType type, int32_t count, GroupsDone onDone) {
    if (_spending) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    auto results = std::make_shared<std::optional<std::vector<ResultGroup>>>();
    StartSummon(
        {.summonType = std::string(EnumName(type)),
         .count = std::clamp(count, BULK_MIN_PULLS, BULK_MAX_PULLS),
         .targetedType = _pendingTargetedType,
         .grouped = true},
        [this, results](const SummonResponse& reply) { *results = ProcessBulk(reply); },
        [results, onDone = std::move(onDone)] {
            if (onDone) onDone(*results);
        });
}

void GachaSystem::TargetedSummon(TargetedWeaponType target, int32_t count, ItemsDone onDone) {
    if (_spending || count < 1) {
        if (onDone) onDone(std::nullopt);
        return;
    }
    // The choice stays set after this summon, and later summons of the other kinds send it too.
    _pendingTargetedType = static_cast<int32_t>(target);
    auto results = std::make_shared<std::optional<Items>>();
    StartSummon(
        {.summonType = SUMMON_KIND_TARGETED, .count = count, .targetedType = _pendingTargetedType},
        [this, results](const SummonResponse& reply) { *results = ProcessTargeted(reply); },
        [results, onDone = std::move(onDone)] {
            if (onDone) onDone(*results);
        });
}

void GachaSystem::StartSummon(SummonRequest body, Apply apply, std::function<void()> finish) {
    // Raised before the routine starts, so that a second press finds it set. Every way through
    // SummonRoutine has to lower it, or no further summon could start.
    _spending = true;
    StartRoutine(SummonRoutine(std::move(body), std::move(apply), std::move(finish)));
}

// The parameters are taken by value because the coroutine outlives the call that starts it; its
// frame owns them. The reply handler below can therefore hold a reference to `apply` across the
// wait.
Routine GachaSystem::SummonRoutine(SummonRequest body, Apply apply, std::function<void()> finish) {
    if (auto auth = CirrelAuthManager::Instance; !auth || !auth->IsLoggedIn()) {
        log::Warning("[Gacha] Not logged in — cannot summon.");
        _spending = false;
        finish();
        co_return;
    }
    Result<std::string> text = json::Write(body);
    // The door saves and uploads the record once the reply is applied, so that no piece paid for is lost.
    ServerReply<SummonResponse> reply = co_await Settlement::Settle<SummonResponse>(
        {.method = HttpMethod::Post,
         .path = std::string(SUMMON_PATH),
         .body = text ? *std::move(text) : "{}",
         .token = TokenUse::Fresh,
         .timeoutSeconds = SUMMON_TIMEOUT,
         .label = "Gacha summon"},
        [this, &apply](const SummonResponse& answer) {
            if (answer.currency == SUMMON_CURRENCY_DIAMOND)
                Settlement::ApplyBalances(*answer.gold, *answer.diamond, *answer.crystal, "Gacha summon");
            // Lowered before the pieces are handed out, so code that runs in response to the
            // result does not find a summon still under way.
            _spending = false;
            apply(answer);
        });
    // Covers the failed request, for which the handler above may not have run. `finish` runs in
    // either case, so the caller gets its answer.
    _spending = false;
    if (!reply) log::Warning("[Gacha] Summon failed: {} {}", reply.error, reply.http.Text());
    finish();
}

GachaSystem::Items GachaSystem::BuildFromResponse(const SummonResponse& reply) {
    // The reply describes piece i by entry i of five parallel lists. Cutting to the shortest keeps
    // every index valid: ten slots with nine tiers give nine pieces.
    const size_t pieces = std::min({reply.slots.size(), reply.tiers.size(), reply.subLevels.size(),
                                    reply.affinities.size(), reply.weaponTypes.size()});
    Items items;
    items.reserve(pieces);
    for (size_t i = 0; i < pieces; ++i)
        items.push_back(EquipmentItem::Create(
            static_cast<EquipSlot>(reply.slots[i]),
            {.tier = static_cast<EquipTier>(reply.tiers[i]), .level = reply.subLevels[i]},
            static_cast<WeaponAffinity>(reply.affinities[i]), static_cast<WeaponType>(reply.weaponTypes[i])));
    return items;
}

void GachaSystem::AddSummons(SummonType type, int64_t pulls) {
    RaiseSummonCounter(SummonCounter(_totalSummons, type), pulls);
    // The level is read before ProcessMilestones moves it, so the pulls that reach the repeating
    // stage do not count towards the repeat. Going from 9,800 to 10,100 earns the 9,900 bonus and
    // leaves the repeat counter unchanged.
    if (SummonCounterOf(_bonusLevel, type) > REPEAT_INDEX - 1)
        RaiseSummonCounter(SummonCounter(_repeatCounter, type), pulls);
}

std::optional<GachaSystem::Items> GachaSystem::ProcessPieces(SummonType type, const SummonResponse& reply) {
    Items results = BuildFromResponse(reply);
    if (results.empty()) return std::nullopt;
    // Counted before ProcessMilestones appends its bonuses, which are not pulls and must not bring
    // the next milestone nearer.
    const auto rolled = static_cast<int64_t>(results.size());
    SetSummonExpFromServer(reply.summonExp);
    // The total has to rise before the milestones are checked against it, and the inventory is
    // filled after that, so pulled pieces and bonuses are added together.
    AddSummons(type, rolled);
    ProcessMilestones(type, results);
    if (auto inventory = InventoryManager::Instance) inventory->AddItems(results);
    OnSummonResult.Raise(results);
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::Summon, rolled);
    return results;
}

std::optional<std::vector<GachaSystem::ResultGroup>> GachaSystem::ProcessBulk(const SummonResponse& reply) {
    Items pieces = BuildFromResponse(reply);
    if (pieces.empty()) return std::nullopt;
    std::vector<ResultGroup> groups;
    groups.reserve(pieces.size());
    // Pieces keep the order of the reply, so the same index finds their quantity. A missing, zero
    // or negative quantity becomes 1.
    for (size_t i = 0; i < pieces.size(); ++i)
        groups.push_back({.item = pieces[i], .quantity = std::max(i < reply.counts.size() ? reply.counts[i] : 1, 1)});
    SetSummonExpFromServer(reply.summonExp);
    // A bulk summon counts for All, whatever type it drew from.
    AddSummons(SummonType::All, reply.count);
    // Bonuses are collected apart because the groups carry quantities and these are single pieces.
    // They join the stock as a plain list and the returned groups with a quantity of 1.
    Items bonus;
    ProcessMilestones(SummonType::All, bonus);
    if (auto inventory = InventoryManager::Instance) {
        for (const ResultGroup& group : groups)
            inventory->AddItem(group.item->slot, group.item->grade, group.quantity, group.item->affinity,
                               group.item->weaponType);
        inventory->AddItems(bonus);
    }
    for (const auto& item : bonus) groups.push_back({.item = item, .quantity = 1});
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::Summon, reply.count);
    return groups;
}

std::optional<GachaSystem::Items> GachaSystem::ProcessTargeted(const SummonResponse& reply) {
    auto stock = ItemManager::Instance;
    if (!stock) return std::nullopt;
    // The server makes as many pulls as the uploaded record held tickets: those are what it spent.
    if (reply.count > 0) stock->SpendItem(std::string(TARGETED_TICKET_ID), reply.count);
    Items results = BuildFromResponse(reply);
    if (results.empty()) return std::nullopt;
    SetSummonExpFromServer(reply.summonExp);
    ProcessMilestones(SummonType::Weapon, results);
    if (auto quests = QuestSystem::Instance) {
        quests->AddProgress("d_summon", reply.count);
        quests->AddProgress("w_summon", reply.count);
    }
    if (auto tutorial = TutorialQuestManager::Instance) tutorial->ReportEvent(TutorialEvent::Summon, reply.count);
    if (auto inventory = InventoryManager::Instance) inventory->AddItems(results);
    return results;
}

// Levels and milestones.

void GachaSystem::SetSummonExpFromServer(int32_t exp) {
    // Zero or less leaves experience and level as they are. A positive value replaces the
    // experience, while the level only ever rises here, even if the new figure would give a lower
    // one.
    if (exp <= 0) return;
    _summonExp = exp;
    _summonLevel = std::max(_summonLevel, SummonOdds::BaseLevelOf(exp));
}

// Appends the earned bonuses to `results`, which may already hold the pulled pieces. Each row
// passed gives one piece: from level 0, a total of 450 passes the rows at 100, 200 and 400, gives
// three pieces and leaves the level at 3, with 700 next.
void GachaSystem::ProcessMilestones(SummonType type, Items& results) {
    int32_t level = SummonCounterOf(_bonusLevel, type);
    const int32_t total = SummonCounterOf(_totalSummons, type);
    while (level < REPEAT_INDEX) {
        const BonusMilestone& row = BONUS_TABLE[static_cast<size_t>(level)];
        if (total < row.requiredSummons) break;
        auto item = CreateBonusItem(type, row.reward);
        results.push_back(item);
        OnBonusReward.Raise(item);
        log::Info("[Gacha] Bonus Lv{}: {}", level + 1, item->DisplayName());
        ++level;
    }
    if (level >= REPEAT_INDEX) {
        int32_t& repeat = SummonCounter(_repeatCounter, type);
        const BonusMilestone& row = BONUS_TABLE[REPEAT_INDEX];
        // A loop, because the counter may hold more than one interval. What is left below an
        // interval stays for the next summon.
        while (repeat >= row.requiredSummons) {
            repeat -= row.requiredSummons;
            auto item = CreateBonusItem(type, row.reward);
            results.push_back(item);
            OnBonusReward.Raise(item);
            log::Info("[Gacha] Repeating bonus {}: {}", row.reward.Name(), item->DisplayName());
        }
    }
    // Stored after the loops, so a listener of OnBonusReward that asks for the bonus level still
    // gets the one from before this summon.
    SummonCounter(_bonusLevel, type) = level;
}

// Bonuses are rolled here with the local random source, unlike pulled pieces, which come from the
// reply. A type that stands for one slot fixes it; otherwise the slot is drawn at random.
std::shared_ptr<EquipmentItem> GachaSystem::CreateBonusItem(SummonType type, EquipGrade grade) {
    Random& random = Services::Random();
    const std::optional<EquipSlot> slot = SummonOdds::SlotOf(type);
    SummonPiece piece{.slot = slot ? *slot : static_cast<EquipSlot>(random.Int(0, EQUIP_SLOT_COUNT)), .grade = grade};
    RollSummonAffinity(piece, random);
    return EquipmentItem::Create(piece.slot, piece.grade, piece.affinity, piece.weaponType);
}

// Queries.

int32_t GachaSystem::SummonLevel() const {
    return SummonOdds::EffectiveLevel(_summonLevel, _buffLevelBonus);
}

int32_t GachaSystem::ExpToNextLevel() const {
    // Returning here at the top level also keeps the table lookup below within its entries.
    if (_summonLevel >= MAX_BASE_LEVEL) return 0;
    return SummonOdds::LEVEL_UP_EXP[static_cast<size_t>(std::max(_summonLevel, 1))] - _summonExp;
}

int32_t GachaSystem::FreeSummonsRemaining() {
    // The day is checked first, so even this query can reset the count, raise OnFreeSummonsChanged
    // and ask the server for its figure.
    SyncFreeDay();
    return std::max(0, MAX_FREE_PER_DAY - _freeUsed);
}

bool GachaSystem::HasFreeSummon() {
    SyncFreeDay();
    return _freeUsed < MAX_FREE_PER_DAY;
}

int64_t GachaSystem::GetTargetedTicketCount() const {
    auto stock = ItemManager::Instance;
    return stock ? stock->GetQuantity(TARGETED_TICKET_ID) : 0;
}

int32_t GachaSystem::CostPerPull(SummonType type) {
    return SummonOdds::CostPerPull(type);
}

int64_t GachaSystem::GetCost(SummonType type, int32_t count) {
    // Widened before multiplying, so a large count cannot overflow 32 bits.
    return static_cast<int64_t>(CostPerPull(type)) * count;
}

int32_t GachaSystem::GetTotalSummons(SummonType type) const {
    return SummonCounterOf(_totalSummons, type);
}

int32_t GachaSystem::GetBonusLevel(SummonType type) const {
    return SummonCounterOf(_bonusLevel, type);
}

GachaSystem::BonusMilestone GachaSystem::GetNextMilestone(SummonType type) const {
    // Once the one-time rows are used up, the clamp keeps returning the repeating row.
    return BONUS_TABLE[static_cast<size_t>(std::clamp(GetBonusLevel(type), 0, REPEAT_INDEX))];
}

int32_t GachaSystem::GetSummonsToNextBonus(SummonType type) const {
    const int32_t level = GetBonusLevel(type);
    // At level 3 with 450 pulls, the row at 700 leaves 250 to go. In the repeating stage the
    // distance comes from the repeat counter, not from the total.
    if (level < REPEAT_INDEX)
        return std::max(BONUS_TABLE[static_cast<size_t>(std::max(level, 0))].requiredSummons - GetTotalSummons(type),
                        0);
    return REPEAT_INTERVAL - SummonCounterOf(_repeatCounter, type);
}

double GachaSystem::GetTierProbability(int32_t level, int32_t tierIndex) {
    return SummonOdds::TierPercent(level, tierIndex);
}

double GachaSystem::GetSubLevelProbability(int32_t index) {
    return SummonOdds::SubLevelPercent(index);
}

// Free summons.

void GachaSystem::SyncFreeDay() {
    const std::string today = GameTime::TodayKey();
    if (_freeDateKey == today) return;
    // The new day is stored before the event is raised. A listener that asks for the remaining
    // free summons comes back into this method, and finding the day already current is what ends
    // the recursion.
    _freeDateKey = today;
    _freeUsed = 0;
    OnFreeSummonsChanged.Raise();
    RefreshFreeState();
}

void GachaSystem::RefreshFreeState() {
    // Routines are started only on an active component; otherwise the local count stands until a
    // later reply.
    if (IsActiveAndEnabled()) StartRoutine(FreeStateRoutine());
}

Routine GachaSystem::FreeStateRoutine() {
    if (auto auth = CirrelAuthManager::Instance; !auth || !auth->IsLoggedIn()) co_return;
    ServerReply<FreeStateResponse> reply =
        co_await ServerManager::Fetch<FreeStateResponse>({.method = HttpMethod::Get,
                                                          .path = std::string(FREE_STATE_PATH),
                                                          .token = TokenUse::Fresh,
                                                          .timeoutSeconds = FREE_STATE_TIMEOUT,
                                                          .label = "Free summon state"});
    if (!reply) {
        log::Warning("[Gacha] free-state failed: {}", reply.error);
        co_return;
    }
    SetFreeUsedFromServer(reply->used);
}

void GachaSystem::SetFreeUsedFromServer(int32_t used) {
    if (used < 0) return;
    // Stamped with today before the event, so a listener's query does not take the day for a new
    // one and reset the count just received.
    _freeDateKey = GameTime::TodayKey();
    _freeUsed = std::min(used, MAX_FREE_PER_DAY);
    OnFreeSummonsChanged.Raise();
}

// Summon passes.

int32_t GachaSystem::ComputeBuffBonus() const {
    // The passes add up, giving 0, 1 or 2 levels. The result is kept in _buffLevelBonus and does
    // not follow the clock: an expired monthly pass counts until CheckMonthlyPassExpiry or another
    // recalculation runs.
    return (_hasLifetimePass ? 1 : 0) + (GachaServerUnixNow() < _monthlyPassExpiry ? 1 : 0);
}

bool GachaSystem::ApplyPassItem(std::string_view itemId) {
    // True only when this call activates the pass; another item, or a pass already held, changes
    // nothing.
    if (itemId != LIFETIME_PASS_ID || _hasLifetimePass) return false;
    ActivateLifetimePass();
    return true;
}

void GachaSystem::ActivateLifetimePass() {
    if (_hasLifetimePass) {
        log::Info("[Gacha] Lifetime pass already active");
        return;
    }
    _hasLifetimePass = true;
    _buffLevelBonus = ComputeBuffBonus();
    log::Info("[Gacha] Lifetime pass activated — effective Lv.{}", SummonLevel());
}

void GachaSystem::SetMonthlyPassExpiry(int64_t unixSeconds) {
    if (unixSeconds == _monthlyPassExpiry) return;
    const int64_t expiry = std::max<int64_t>(unixSeconds, 0);
    _monthlyPassExpiry = expiry;
    _buffLevelBonus = ComputeBuffBonus();
    if (expiry > 0) {
        log::Info("[Gacha] Monthly pass active until {} UTC — effective Lv.{}",
                  format::Date(DateTime::FromUnixSeconds(expiry), "yyyy-MM-dd HH:mm:ss"), SummonLevel());
    } else {
        log::Info("[Gacha] Monthly pass inactive");
    }
}

void GachaSystem::CheckMonthlyPassExpiry() {
    if (_monthlyPassExpiry <= 0 || GachaServerUnixNow() < _monthlyPassExpiry) return;
    // Zero means no monthly pass, so later checks return at once and the expiry is logged once.
    _monthlyPassExpiry = 0;
    _buffLevelBonus = _hasLifetimePass ? 1 : 0;
    log::Info("[Gacha] Monthly pass expired");
}

// Save.

GachaSaveData GachaSystem::ToSaveData() const {
    GachaSaveData data{.freeSummonDateKey = _freeDateKey,
                       .freeSummonsUsed = _freeUsed,
                       .summonLevel = _summonLevel,
                       .summonExp = _summonExp,
                       .buffBonus = _buffLevelBonus,
                       .hasLifetimePass = _hasLifetimePass,
                       .monthlyPassExpiry = _monthlyPassExpiry};
    // Position i in all four lists belongs to the same type, and FromSaveData pairs them up that
    // way, so a new list has to be filled in this loop too.
    for (const auto& [type, total] : _totalSummons) {
        data.typeKeys.push_back(type);
        data.typeSummons.push_back(total);
        data.typeBonusLevels.push_back(SummonCounterOf(_bonusLevel, type));
        data.typeRepeatCounters.push_back(SummonCounterOf(_repeatCounter, type));
    }
    return data;
}

void GachaSystem::FromSaveData(const std::optional<GachaSaveData>& data) {
    // Without a record the current state stays as it is.
    if (!data) return;
    _summonLevel = std::clamp(data->summonLevel, 1, MAX_BASE_LEVEL);
    _summonExp = data->summonExp;
    _hasLifetimePass = data->hasLifetimePass;
    _monthlyPassExpiry = data->monthlyPassExpiry;
    _freeDateKey = data->freeSummonDateKey;
    _freeUsed = data->freeSummonsUsed;
    // Has to follow the two lines above: a record from an earlier day is reset to no free summons
    // used, one from today keeps its count.
    SyncFreeDay();
    // Worked out afresh instead of taken from the saved bonus, since the monthly pass may have run
    // out since the save.
    _buffLevelBonus = ComputeBuffBonus();
    // The lists are written with one length; an older or damaged record is read as far as all four go.
    const size_t types = std::min({data->typeKeys.size(), data->typeSummons.size(), data->typeBonusLevels.size(),
                                   data->typeRepeatCounters.size()});
    for (size_t i = 0; i < types; ++i) {
        const SummonType type = data->typeKeys[i];
        if (std::ranges::find(SUMMON_TYPES, type) == SUMMON_TYPES.end()) continue;
        SummonCounter(_totalSummons, type) = std::max(data->typeSummons[i], 0);
        // The clamp keeps a damaged level within the rows of BONUS_TABLE, which ProcessMilestones
        // indexes with it.
        SummonCounter(_bonusLevel, type) = std::clamp(data->typeBonusLevels[i], 0, REPEAT_INDEX);
        SummonCounter(_repeatCounter, type) = std::max(data->typeRepeatCounters[i], 0);
    }
}

} // namespace ostras
