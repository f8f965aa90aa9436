/*
 * Keeps the player's place in the tutorial chain as a 1-based index, a counter for the current
 * quest and a completed flag. Reported events raise the counter, while measured and state quests
 * are read afresh through CurrentProgress whenever someone asks. A satisfied quest goes through
 * ClaimCurrent to a routine that asks the server, applies its grants and moves the index.
 * FromSaveData has to run before events count or gates shut, and WriteToSave carries the same
 * three values back into the record.
 */
#include "game/liveops/TutorialQuestManager.h"

#include <algorithm>
#include <utility>

#include "base/Json.h"
#include "base/Log.h"
#include "game/frame/AnalyticsManager.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelAuthManager.h"
#include "game/frame/net/ServerManager.h"
#include "game/frame/net/Settlement.h"
#include "game/hero/PlayerController.h"
#include "game/items/EquipmentManager.h"
#include "game/items/ItemManager.h"
#include "game/liveops/RewardFeedbackUI.h"
#include "rules/frame/PlayerSaveData.h"

namespace ostras {
namespace {

constexpr int TUTORIAL_CONFLICT = 409;

/// The claim's own 409, which alone means that the server paid the quest before: the settlement's upload may be
/// refused with a 409 of its own when another device has taken the account over.
bool TutorialPaidBefore(const HttpReply& reply) {
    if (reply.Status() != TUTORIAL_CONFLICT) return false;
    return ServerManager::RefusalError(reply.Text()) == TutorialQuestManager::ALREADY_PAID;
}

// Null both without a save system and when that system has no current record, so callers check the
// result before reading it.
PlayerSaveData* TutorialRecord() {
    Ref<SaveSystem> saves = SaveSystem::Instance;
    return saves ? saves->CurrentData() : nullptr;
}

} // namespace

void TutorialQuestManager::OnCreate() {
    Instance = this;
    // A wrong id is only logged and the chain is kept as it is. The match matters because
    // CurrentQuest looks a quest up by position while Advance compares its id with the index, so a
    // quest with a wrong id would not move the chain.
    for (size_t i = 0; i < quests.size(); ++i)
        if (quests[i].id != static_cast<int32_t>(i) + 1)
            log::Error("[TutorialQuest] quest {} of the chain has id {}", i + 1, quests[i].id);
}

// Building the chain

TutorialQuestManager::QuestDef TutorialQuestManager::CounterQuest(int32_t id, std::string text, int64_t target,
                                                                  TutorialEvent ev, GuideAction guide,
                                                                  std::string param, std::vector<RewardEntry> rewards) {
    return {.id = id,
            .description = std::move(text),
            .target = target,
            .isCounter = true,
            .countedEvent = ev,
            .eventParam = std::move(param),
            .rewards = std::move(rewards),
            .guide = guide};
}

TutorialQuestManager::QuestDef TutorialQuestManager::MeasuredQuest(int32_t id, std::string text, int64_t target,
                                                                   std::function<int64_t()> measure, GuideAction guide,
                                                                   std::vector<RewardEntry> rewards) {
    QuestDef quest{
        .id = id, .description = std::move(text), .target = target, .rewards = std::move(rewards), .guide = guide};
    // The condition takes its own copy of `measure`, so it must be built before the line below
    // moves the function into `progress`. An empty `measure` gives a quest that stays at 0.
    quest.condition = [measure, target] { return measure && measure() >= target; };
    quest.progress = std::move(measure);
    return quest;
}

TutorialQuestManager::QuestDef TutorialQuestManager::StateQuest(int32_t id, std::string text,
                                                                std::function<bool()> predicate, GuideAction guide,
                                                                std::vector<RewardEntry> rewards) {
    // A target of 1 makes progress either 0 or 1, following the predicate. The quest can become
    // unsatisfied again if the predicate turns false before the claim.
    return {.id = id,
            .description = std::move(text),
            .target = 1,
            .condition = std::move(predicate),
            .rewards = std::move(rewards),
            .guide = guide};
}

// What the state quests read

bool TutorialQuestManager::StageReached(int32_t chapterIdx, int32_t stageIdx) {
    const PlayerSaveData* record = TutorialRecord();
    if (!record) return false;
    // A later chapter counts whatever its stage: for chapter 0, stage 9, a record at chapter 1,
    // stage 0 passes, and one at chapter 0, stage 8 does not.
    return record->chapter > chapterIdx || (record->chapter == chapterIdx && record->stage >= stageIdx);
}

bool TutorialQuestManager::AnyEquipmentEquipped() {
    Ref<EquipmentManager> equipment = EquipmentManager::Instance;
    if (!equipment) return false;
    // Walks the slots by enum value, so only slots numbered from Weapon to Ring are looked at.
    for (int slot = static_cast<int>(EquipSlot::Weapon); slot <= static_cast<int>(EquipSlot::Ring); ++slot)
        if (equipment->HasEquipped(static_cast<EquipSlot>(slot))) return true;
    return false;
}

bool TutorialQuestManager::HelmetEquipped() {
    Ref<EquipmentManager> equipment = EquipmentManager::Instance;
    return equipment && equipment->HasEquipped(EquipSlot::Helmet);
}

bool TutorialQuestManager::ATierWeaponEquipped() {
    Ref<EquipmentManager> equipment = EquipmentManager::Instance;
    if (!equipment) return false;
    auto weapon = equipment->GetEquipped(EquipSlot::Weapon);
    // Compares tiers by enum order; tier B itself does not pass.
    return weapon && weapon->grade.tier > EquipTier::B;
}

bool TutorialQuestManager::CrucibleAttempted() {
    const PlayerSaveData* record = TutorialRecord();
    // Judged by the best damage on record, so an attempt that left it at 0 does not count.
    return record && record->crucibleBestDamage > 0;
}

// The current quest

bool TutorialQuestManager::AllQuestsClaimed() const {
    // Depends on the index alone, not on the completed flag: with 39 quests it turns true at index
    // 40, and CompleteTutorial does not change it.
    return _questIndex > static_cast<int32_t>(quests.size());
}

const TutorialQuestManager::QuestDef* TutorialQuestManager::CurrentQuest() const {
    // Index 1 is entry 0. The pointer returned points into `quests`, so it must not be kept across
    // a change to that vector.
    if (_completed || _questIndex <= 0 || _questIndex > static_cast<int32_t>(quests.size())) return nullptr;
    return &quests[static_cast<size_t>(_questIndex - 1)];
}

int64_t TutorialQuestManager::CurrentProgress() const {
    const QuestDef* quest = CurrentQuest();
    if (!quest) return 0;
    if (quest->isCounter) {
        // A condition that holds fills the whole target at once: a count of 3 out of 10 then reads
        // as 10. Otherwise the count itself is shown, capped at the target.
        if (quest->condition && quest->condition()) return quest->target;
        return std::min(_counter, quest->target);
    }
    if (quest->progress) return std::min(quest->progress(), quest->target);
    return quest->condition && quest->condition() ? quest->target : 0;
}

bool TutorialQuestManager::IsCurrentQuestSatisfied() const {
    const QuestDef* quest = CurrentQuest();
    // Progress is capped at the target, so a finished quest meets this test exactly at equality.
    return quest && CurrentProgress() >= quest->target;
}

// Counting

void TutorialQuestManager::ReportEvent(TutorialEvent ev, int64_t amount, std::string_view param) {
    // Counts made before the first restore would be lost anyway, since that restore overwrites the
    // counter with the record's.
    if (_completed || !_loaded) return;
    const QuestDef* quest = CurrentQuest();
    if (!quest || !quest->isCounter || quest->countedEvent != ev) return;
    // A quest with no `eventParam` takes the event whatever parameter it carries.
    if (!quest->eventParam.empty() && quest->eventParam != param) return;
    // A full count stops here, so further events cause neither a save nor a notification. Below
    // that, a report is cut to what is left: at 7 of 10, an amount of 5 gives 10.
    if (_counter >= quest->target || amount <= 0) return;
    // The old count shows whether this report crosses the prompt's threshold: going from 5 to 9
    // passes 8 and asks, going from 8 to 9 does not ask again.
    const int64_t before = _counter;
    // The target is never far from the count, so the sum cannot pass the largest count by more than one amount.
    _counter = amount >= quest->target - _counter ? quest->target : _counter + amount;
    if (quest->id == ATT_PROMPT_QUEST_ID && before < ATT_PROMPT_AT_COUNT && _counter >= ATT_PROMPT_AT_COUNT)
        if (Ref<AnalyticsManager> analytics = AnalyticsManager::Instance) analytics->RequestTracking();
    if (Ref<SaveSystem> saves = SaveSystem::Instance) saves->Save();
    OnTutorialStateChanged.Raise();
}

// Gates

std::optional<int32_t> TutorialQuestManager::GateOf(TutorialFeature feature) {
    // Each number is the last quest that must be claimed before the feature opens, not the first
    // quest during which it is open. Changing the order of the chain means changing these too.
    switch (feature) {
        case TutorialFeature::Skill0: return 7;
        case TutorialFeature::Shrine: return 8;
        case TutorialFeature::Skill1: return 12;
        case TutorialFeature::Skill2: return 20;
        case TutorialFeature::AwakeningTab: return 21;
        case TutorialFeature::SoulStone: return 22;
        case TutorialFeature::RuneTab: return 23;
        case TutorialFeature::AttributeTab: return 24;
        case TutorialFeature::Skill3:
        case TutorialFeature::EquipOptionTab: return 27;
        case TutorialFeature::Skill45:
        case TutorialFeature::Arena: return 28;
        case TutorialFeature::NewcomerCheckin: return 36;
        case TutorialFeature::Shop: return 37;
    }
    return std::nullopt;
}

std::optional<int32_t> TutorialQuestManager::SkillGateOf(int32_t skillId) {
    switch (skillId) {
        case 0: return GateOf(TutorialFeature::Skill0);
        case 1: return GateOf(TutorialFeature::Skill1);
        case 2: return GateOf(TutorialFeature::Skill2);
        case 3: return GateOf(TutorialFeature::Skill3);
        case 4:
        case 5: return GateOf(TutorialFeature::Skill45);
        default: return std::nullopt;
    }
}

// Strictly greater, because the index names the quest still to be claimed: gate 7 is shut at index
// 7 and opens at index 8.
bool TutorialQuestManager::IsOpenPast(int32_t gate) const {
    return _completed || !_loaded || _questIndex > gate;
}

bool TutorialQuestManager::IsFeatureUnlocked(TutorialFeature feature) const {
    const std::optional<int32_t> gate = GateOf(feature);
    return !gate || IsOpenPast(*gate);
}

bool TutorialQuestManager::IsSkillUnlocked(int32_t skillId) const {
    const std::optional<int32_t> gate = SkillGateOf(skillId);
    return !gate || IsOpenPast(*gate);
}

// Claiming

void TutorialQuestManager::ClaimCurrent(std::function<void(bool)> onDone) {
    const QuestDef* quest = CurrentQuest();
    // A refused call answers `onDone` at once, before returning, and raises no state change. The
    // caller's callback must be ready to run inside this call.
    if (_claimInFlight || !quest || !IsCurrentQuestSatisfied()) {
        if (onDone) onDone(false);
        return;
    }
    // Set before the listeners are told, so one that calls ClaimCurrent again from the event is
    // turned away.
    _claimInFlight = true;
    OnTutorialStateChanged.Raise();
    StartRoutine(ClaimRoutine(quest->id, std::move(onDone)));
}

// Takes the quest's id rather than a pointer, since the current quest may change while the reply
// is awaited. `advanced` decides what `onDone` hears; `reached` separates a refusal from a claim
// that got no HTTP status.
Routine TutorialQuestManager::ClaimRoutine(int32_t questId, std::function<void(bool)> onDone) {
    Ref<CirrelAuthManager> account = CirrelAuthManager::Instance;
    bool advanced = false;
    bool reached = false;
    int status = 0;
    if (!account || account->IdToken().empty()) {
        log::Warning("[Tutorial] claim of quest {} did not reach the server: not signed in", questId);
    } else if (Result<std::string> body = json::Write(ClaimRequest{.questId = questId}); body) {
        ServerReply<ClaimResponse> reply =
            co_await Settlement::Settle<ClaimResponse>({.method = HttpMethod::Post,
                                                        .path = std::string(CLAIM_PATH),
                                                        .body = *std::move(body),
                                                        .label = "Tutorial claim"},
                                                       [this, questId, &advanced](const ClaimResponse& answer) {
                                                           // Applied inside the settlement, so the pay and the moved
                                                           // chain go up in the same upload.
                                                           GrantServerRewards(answer.granted);
                                                           Advance(questId);
                                                           advanced = true;
                                                       });
        status = reply.http.Status();
        reached = reply.http.Result() != HttpResult::NoStatus;
        if (!reached) {
            log::Warning("[Tutorial] claim of quest {} did not reach the server: {}", questId, reply.error);
        } else if (TutorialPaidBefore(reply.http) && !advanced) {
            // Paid before: the chain moves on and nothing is granted twice.
            Advance(questId);
            advanced = true;
            // The settlement's callback did not run on this path, so the moved index needs an
            // upload of its own.
            SyncNow();
        } else if (reply.http.Succeeded() && !advanced) {
            log::Warning("[Tutorial] unreadable claim response: {}", reply.error);
        }
    }
    // Cleared before the event and `onDone`, so that either may start the next claim straight
    // away.
    _claimInFlight = false;
    if (advanced) {
        if (Ref<AnalyticsManager> analytics = AnalyticsManager::Instance) {
            if (questId == ANALYTICS_TUTORIAL_COMPLETE_QUEST_ID) analytics->LogTutorialComplete();
            if (questId == ANALYTICS_TUTORIAL_BEGIN_QUEST_ID) analytics->LogTutorialBegin();
        }
    } else if (reached) {
        // An unreadable answer was read as no answer: it too left the quest unpaid.
        log::Warning("[Tutorial] claim of quest {} refused, HTTP {}", questId, status);
    }
    // Raised on failure too, because the end of the claim is itself a change that listeners show.
    OnTutorialStateChanged.Raise();
    if (onDone) onDone(advanced);
}

void TutorialQuestManager::Advance(int32_t claimedId) {
    // A restore during the claim may have moved the chain on already; only the claimed quest moves it.
    if (_questIndex != claimedId) return;
    // The count belongs to the quest just claimed; left in place, it would give the next counter
    // quest a head start.
    _counter = 0;
    ++_questIndex;
}

void TutorialQuestManager::GrantServerRewards(const std::vector<GrantedReward>& granted) {
    for (const GrantedReward& reward : granted) GrantOne(reward);
}

void TutorialQuestManager::GrantOne(const GrantedReward& reward) {
    // Entries without an id or with a quantity of 0 or less are passed over without a toast.
    if (reward.itemId.empty() || reward.quantity <= 0) return;
    Ref<RewardFeedbackUI> toasts = RewardFeedbackUI::Instance;
    // Narrowed for the calls that take a 32-bit amount: 3,000,000,000 becomes 2,147,483,647
    // instead of wrapping. Experience passes on the full quantity.
    const int32_t capped = static_cast<int32_t>(std::min(reward.quantity, MAX_GRANT));
    if (reward.itemId == "exp") {
        if (Ref<PlayerController> hero = PlayerController::Instance) hero->AddExp(reward.quantity);
        if (toasts) toasts->ShowExp(reward.quantity);
        return;
    }
    Ref<ItemManager> items = ItemManager::Instance;
    if (!items) return;
    const ItemSO* item = items->GetItem(reward.itemId);
    if (item) {
        items->GrantItem(item, capped);
    } else {
        // An id that GetItem does not find is still added by its id; its toast then shows that id
        // as the name, with no icon.
        items->AddItem(reward.itemId, reward.quantity);
    }
    // The grant may have raised a level and a save; the toasts are asked again.
    toasts = RewardFeedbackUI::Instance;
    if (!toasts) return;
    if (reward.itemId == "gold") {
        toasts->ShowGold(reward.quantity);
    } else if (item) {
        toasts->ShowItem(item->icon, item->itemName, capped);
    } else {
        toasts->ShowItem({}, reward.itemId, capped);
    }
}

void TutorialQuestManager::CompleteTutorial() {
    // The index stays where it is. The flag alone ends the current quest and opens the gates,
    // through CurrentQuest and IsOpenPast.
    _completed = true;
    SyncNow();
    OnTutorialStateChanged.Raise();
}

// The record

void TutorialQuestManager::FromSaveData(const PlayerSaveData* data) {
    if (!data) return;
    // An index of 0 or less in the record starts the chain at quest 1.
    const int32_t index = std::max(1, data->tutorialQuestIndex);
    if (!_loaded) {
        _questIndex = index;
        _completed = data->tutorialQuestCompleted;
        _counter = std::max<int64_t>(0, data->tutorialCounter);
    } else {
        // Later restores merge. At quest 5 with count 3, a record at quest 7 with count 1 gives 7
        // and 1, one at quest 5 with count 6 gives 5 and 6, and one at quest 4 changes neither.
        if (index > _questIndex) {
            _questIndex = index;
            _counter = std::max<int64_t>(0, data->tutorialCounter);
        } else if (index == _questIndex) {
            _counter = std::max(_counter, data->tutorialCounter);
        }
        _completed = _completed || data->tutorialQuestCompleted;
    }
    // Set before the event, so listeners already see the gates judged by the restored index.
    _loaded = true;
    OnTutorialStateChanged.Raise();
}

void TutorialQuestManager::WriteToSave(PlayerSaveData* data) const {
    // Before the first restore the members hold only their starting values, and writing them would
    // put a stored chain back to quest 1.
    if (!data || !_loaded) return;
    data->tutorialQuestIndex = _questIndex;
    data->tutorialQuestCompleted = _completed;
    data->tutorialCounter = _counter;
}

void TutorialQuestManager::SyncNow() {
    if (Ref<SaveSystem> saves = SaveSystem::Instance) saves->SaveAndSync();
}

} // namespace ostras
