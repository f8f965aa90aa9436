#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/arena/ArenaRecords.h"

/// The arena scene's one battle: the hero rebuilt from the record against the ghost of the opponent the arena
/// window chose, a countdown, a timed fight, its outcome sent to the server and the result screen, then back to
/// the play scene. Saving stays locked from the rebuild until the play scene has restored itself, so the battle's
/// tutorial count is written into the record in memory on the way out, where the play scene's restore finds it.
namespace ostras {

class ArenaResultUI;
class GhostPlayerAI;
class Image;
class Object;
class PlayerController;
class PlayerNamePlate;
class Text;

class ArenaBattleManager : public Component {
public:
    static constexpr std::string_view SCENE = "ArenaScene";
    static constexpr std::string_view PLAY_SCENE = "PlayScene";
    /// Game seconds between the ghost's arrival and the fight.
    static constexpr double COUNTDOWN_SECONDS = 1.0;
    /// Game seconds after the submission before the local result fills the screen.
    static constexpr double FALLBACK_SECONDS = 5.0;
    /// At or below this many seconds left the timer turns red.
    static constexpr float TIMER_WARNING_SECONDS = 5.0f;
    static constexpr Color TIMER_WARNING_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
    /// The awakening rank above which the god form can be taken into the arena.
    static constexpr int32_t GOD_FORM_RANK = 3;

    static inline Ref<ArenaBattleManager> Instance;

    /// Makes the opponent's plate; the object should carry a PlayerNamePlate.
    using PlateTemplate = std::function<Object&()>;

    // Settings.
    float battleDuration = 15.0f;
    Ref<Object> playerSpawnPoint;
    Ref<Object> opponentSpawnPoint;
    Ref<Text> timerText;
    Ref<Image> playerHPBar;
    Ref<Image> opponentHPBar;
    Ref<Text> playerNameText;
    Ref<Text> opponentNameText;
    Ref<Text> opponentHPText;
    PlateTemplate ghostNamePlateTemplate;
    Ref<Object> godTransformButton;
    Ref<ArenaResultUI> resultUI;
    /// Shown from the submission until a result fills the screen.
    Ref<Object> resultWait;

    /// True from the start of the fight until the battle ends; the hero then shows no hit on itself, plays no
    /// "GetHit" and does not respawn.
    bool IsBattleActive() const { return _battleActive; }
    /// Adds what the ghost dealt the hero, truncated toward zero. Once the battle has ended, neither side's total
    /// changes: the result screen shows what was submitted.
    void RecordOpponentDamage(float damage);
    /// The ghost's death: a win during the fight, a win queued for its start before it.
    void OnGhostDied();

    const std::string& BattleId() const { return _battleId; }
    const std::optional<GhostSnapshot>& Opponent() const { return _opponent; }
    Ref<GhostPlayerAI> Ghost() const { return _ghost; }
    Ref<PlayerNamePlate> GhostPlate() const { return _ghostPlate; }
    float TimeRemaining() const { return _timer; }
    int64_t PlayerDamageDealt() const { return _playerDamageDealt; }
    int64_t OpponentDamageDealt() const { return _opponentDamageDealt; }
    /// The outcome once the battle has ended; none before.
    const std::optional<std::string>& Outcome() const { return _outcome; }
    bool HasSubmitted() const { return _submitted; }

    /// Back to the map, where the arena window opens again; once.
    void ReturnToPlayScene();
    /// The way back itself, for a screen that outlives the battle's controller.
    static void LoadPlayScene();

    /// The timer as shown: whole seconds rounded up, "5s".
    static std::string TimerText(float remaining);
    /// "win" only when the hero dealt more than it took; equal totals lose.
    static std::string_view TimeUpResult(int64_t playerDamage, int64_t opponentDamage);
    /// What the screen shows when the server's verdict does not come: +10 for a win, -5 for a loss, 20 medals, and
    /// no rating either side. The server's records are not touched by it.
    static ArenaBattleResult FallbackResult(std::string_view result);
    /// The title's colour: "#" and the snapshot's text read as a colour, white when empty or unreadable.
    static Color TitleColorOf(std::string_view titleColor);

private:
    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnDestroy() override;

    Routine StartUpRoutine();
    static void SetArmorConstantFromRecord();
    void SpawnGhost();
    void BindGhostPlate(GhostPlayerAI& ghost);
    void BeginFight();
    void EndBattle(std::string_view result);
    void OnTimeUp();
    void Submit();
    Routine FallbackRoutine();
    void ShowResult(const ArenaBattleResult& result);
    /// The tutorial's counters into the record in memory: its own save is refused while the arena lock holds. The
    /// quest counters write the record themselves.
    static void KeepTutorialInRecord();

    std::string _battleId;
    std::optional<GhostSnapshot> _opponent;
    Ref<GhostPlayerAI> _ghost;
    Ref<PlayerNamePlate> _ghostPlate;
    SubscriptionId _ghostDamage = 0;
    SubscriptionId _ghostDeath = 0;
    Ref<PlayerController> _hero;
    float _timer = 0.0f;
    bool _battleActive = false;
    bool _submitted = false;
    bool _resultShown = false;
    bool _leaving = false;
    int64_t _playerDamageDealt = 0;
    int64_t _opponentDamageDealt = 0;
    float _savedHP = 0.0f;
    bool _savedAutoAttack = false;
    std::optional<std::string> _queuedResult;
    std::optional<std::string> _outcome;
};

} // namespace ostras
