#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/liveops/TutorialRewards.h"

/// The guided tutorial that follows the opening: one chain of quests, shown one at a time, each counted from events
/// that the game reports (`ReportEvent`) or read from the live state of other systems (a stage reached, a piece
/// worn). A finished quest is claimed from the server, which pays it, and the chain moves on. The place in the chain
/// gates features: skill slots, the shrine, the character panel's tabs, the soul stone, the arena, the check-in and
/// the shop stay shut until the quest before them is claimed. Until its state has been read from a save record, and
/// once the tutorial is over, every gate is open and nothing is counted; without a manager in the scene, every
/// caller treats everything as open.
///
/// The chain never runs backwards: a later restore in the same run can move it on, never back, and a finished
/// tutorial stays finished. Only the quest's own counter is stored; what a measured or state quest reads is asked of
/// the other systems each time.
namespace ostras {

struct PlayerSaveData;

/// What the counter quests count.
enum class TutorialEvent : int32_t {
    AutoToggledOn = 0,
    EnemyKilled = 1,
    Summon = 2,
    Reforge = 3,
    QuestPanelOpened = 4,
    DungeonChallenge = 5,
    SoulConsumed = 6,
    IdleRewardClaimed = 7,
    RuneEquipped = 8,
    AttributeLevelUp = 9,
    AwakeningLevelUp = 10,
    OptionReroll = 11,
    ArenaBattle = 12,
    PantheonViewed = 13,
};

/// What the chain keeps shut until its gate's quest has been claimed.
enum class TutorialFeature : int32_t {
    Skill0 = 0,
    Shrine = 1,
    Skill1 = 2,
    Skill2 = 3,
    SoulStone = 4,
    RuneTab = 5,
    AttributeTab = 6,
    AwakeningTab = 7,
    Skill3 = 8,
    Skill45 = 9,
    Arena = 10,
    NewcomerCheckin = 11,
    EquipOptionTab = 12,
    Shop = 13,
};

class TutorialQuestManager : public Component {
public:
    /// What the quest tracker opens when the player taps a quest that is not finished.
    enum class GuideAction : int32_t {
        None = 0,
        CharacterPanel = 1,
        CharacterPanelTab1 = 2,
        CharacterPanelTab2 = 3,
        CharacterPanelTab3 = 4,
        CharacterPanelTab4 = 5,
        ShopGacha = 6,
        Inventory = 7,
        InventoryTab0 = 8,
        InventoryTab1 = 9,
        SkillPanel = 10,
        BossChallengeTutorial = 11,
        ShrineTutorial = 12,
        QuestGuide = 13,
        DungeonGoldVault = 14,
        DungeonHollowArchives = 15,
        DungeonAbyssalForge = 16,
        DungeonOstraSanctum = 17,
        DungeonCrucible = 18,
        SoulStonePanel = 19,
        ArenaPanel = 20,
        PantheonPanel = 21,
        IdleReward = 22,
        NewcomerCheckin = 23,
        GuildPanel = 24,
    };

    using RewardEntry = TutorialRewardEntry;
    using ClaimRequest = TutorialClaimRequest;
    using ClaimResponse = TutorialClaimResponse;
    using GrantedReward = TutorialGrantedReward;

    /// One quest of the chain. A counter quest counts its event (only reports carrying `eventParam`, when that is
    /// set), and its `condition`, when there is one, finishes it at once; a measured quest is finished when
    /// `progress` reaches the target; a state quest while its `condition` holds. `rewards` is the client's copy of
    /// what the server pays: nothing is granted or shown from it.
    struct QuestDef {
        int32_t id = 0;
        std::string description;
        int64_t target = 1;
        bool isCounter = false;
        TutorialEvent countedEvent = TutorialEvent::AutoToggledOn;
        std::string eventParam;
        std::function<bool()> condition;
        std::function<int64_t()> progress;
        std::vector<RewardEntry> rewards;
        GuideAction guide = GuideAction::None;
    };

    /// The index after the last quest of the whole chain.
    static constexpr int32_t DONE_INDEX = 40;
    static constexpr int32_t ANALYTICS_TUTORIAL_BEGIN_QUEST_ID = 1;
    static constexpr int32_t ANALYTICS_TUTORIAL_COMPLETE_QUEST_ID = 38;
    /// While this quest counts, the tracking permission is asked for once the count reaches ATT_PROMPT_AT_COUNT.
    static constexpr int32_t ATT_PROMPT_QUEST_ID = 2;
    static constexpr int64_t ATT_PROMPT_AT_COUNT = 8;
    static constexpr std::string_view CLAIM_PATH = "/tutorial/claim";
    static constexpr std::string_view ALREADY_PAID = TUTORIAL_ALREADY_PAID;
    /// The largest quantity a single grant or toast takes.
    static constexpr int64_t MAX_GRANT = 2147483647;

    /// Set when a manager is created; none in a scene without one.
    static inline Ref<TutorialQuestManager> Instance;

    /// The dungeon ids that the dungeon quests' reports must carry; the same as the dungeons' own.
    std::string goldVaultId = "gold_vault";
    std::string hollowArchivesId = "hollow_archives";
    std::string abyssalForgeId = "abyssal_forge";
    std::string ostraSanctumId = "ostra_sanctum";
    std::string crucibleId = "crucible";

    /// The chain, in order: quest n is the n-th entry and has id n. Set it before the manager is created.
    std::vector<QuestDef> quests;

    /// After every change of the chain's state: a count, a claim begun or ended, a restore, the tutorial's end.
    Event<> OnTutorialStateChanged;

    static QuestDef CounterQuest(int32_t id, std::string text, int64_t target, TutorialEvent ev, GuideAction guide,
                                 std::string param = {}, std::vector<RewardEntry> rewards = {});
    static QuestDef MeasuredQuest(int32_t id, std::string text, int64_t target, std::function<int64_t()> measure,
                                  GuideAction guide, std::vector<RewardEntry> rewards = {});
    static QuestDef StateQuest(int32_t id, std::string text, std::function<bool()> predicate, GuideAction guide,
                               std::vector<RewardEntry> rewards = {});

    /// What the chain's state quests ask of the game. Stages are 0-based: "1-10" is chapter 0, stage 9.
    static bool StageReached(int32_t chapterIdx, int32_t stageIdx);
    static bool AnyEquipmentEquipped();
    static bool HelmetEquipped();
    /// A weapon of tier A or above is worn.
    static bool ATierWeaponEquipped();
    static bool CrucibleAttempted();

    int32_t CurrentQuestIndex() const { return _questIndex; }
    bool TutorialCompleted() const { return _completed; }
    bool IsLoaded() const { return _loaded; }
    /// Every quest of the chain has been claimed.
    bool AllQuestsClaimed() const;
    /// None once completed, or past the chain.
    const QuestDef* CurrentQuest() const;
    int64_t CurrentProgress() const;
    bool ClaimInFlight() const { return _claimInFlight; }
    /// The current quest's event count (only a counter quest counts).
    int64_t Counter() const { return _counter; }

    /// Counts an event for the current quest, up to its target, then saves in memory and tells the listeners.
    void ReportEvent(TutorialEvent ev, int64_t amount, std::string_view param = {});
    /// Open once completed or before the first restore; otherwise once the gate's quest has been claimed. A
    /// feature without a gate is always open.
    bool IsFeatureUnlocked(TutorialFeature feature) const;
    /// By skill id 0..5, as the features Skill0..Skill45 are; any other id is always open.
    bool IsSkillUnlocked(int32_t skillId) const;
    bool IsCurrentQuestSatisfied() const;

    /// Claims the current quest from the server; `onDone(true)` once the chain has moved on, `onDone(false)` when
    /// the quest is not finished, a claim is already under way, or the claim failed (the quest stays current).
    void ClaimCurrent(std::function<void(bool)> onDone = {});
    /// The end of the whole tutorial: every gate opens for good.
    void CompleteTutorial();

    /// Restores the chain from a record; a restore after the first never moves it back. None does nothing.
    void FromSaveData(const PlayerSaveData* data);
    /// Writes the chain into the record, once it has been restored; before that the record keeps its own values.
    void WriteToSave(PlayerSaveData* data) const;
    /// Saves and uploads at once, when there is a save system.
    void SyncNow();
    void SaveProgressNow() { SyncNow(); }

private:
    void OnCreate() override;

    /// The quest index above which a feature opens; none for a feature without a gate.
    static std::optional<int32_t> GateOf(TutorialFeature feature);
    static std::optional<int32_t> SkillGateOf(int32_t skillId);
    bool IsOpenPast(int32_t gate) const;

    Routine ClaimRoutine(int32_t questId, std::function<void(bool)> onDone);
    /// Hands the server's grants to the hero and the item stock, with a toast for each.
    static void GrantServerRewards(const std::vector<GrantedReward>& granted);
    static void GrantOne(const GrantedReward& reward);
    void Advance(int32_t claimedId);

    int32_t _questIndex = 1;
    bool _completed = false;
    int64_t _counter = 0;
    bool _loaded = false;
    bool _claimInFlight = false;
};

} // namespace ostras
