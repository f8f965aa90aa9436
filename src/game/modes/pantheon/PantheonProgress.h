#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "rules/modes/GrantedReward.h"
#include "rules/modes/pantheon/PantheonRequests.h"

/// The player's climb of the pantheon: the highest floor cleared, one number for the whole process, and what the
/// server last said each floor pays. The save writer stores the number in the record's `pantheonHighestCleared`
/// and every restore, the play scene's and a battle scene's, puts it back; the server corrects it whenever it is
/// asked, downward too, and a sign-out forgets it all, so the next account climbs from the ground.
///
/// A floor is open when the one below it is cleared: floor H + 1 for H cleared. Winning it is paid by the server
/// once, through the settlement routine: the rewards go into the stock or the wallet, the number rises, and the
/// settlement saves and uploads.
namespace ostras {

class PantheonProgress {
public:
    static constexpr double PROGRESS_TIMEOUT = 10;
    static constexpr std::string_view PROGRESS_PATH = "/pantheon/progress";
    static constexpr std::string_view CLEAR_PATH = "/pantheon/clear-floor";

    /// 0 before the first floor.
    static int32_t HighestCleared() { return _highestCleared; }
    /// What the restores hand over from the record, and what the save writer stores.
    static void FromSaveData(int32_t highestCleared);
    static int32_t ToSaveData() { return _highestCleared; }

    /// The list the server last sent for a floor; null when it sent none for it, which is not an empty list.
    static const std::vector<ServerReward>* ServerRewards(int32_t floor);

    /// Asks the server and applies its answer (ApplyProgress): whether the number changed. None when there was no
    /// answer to apply: no one signed in, a failure or an unreadable reply (each with a warning), or a reply of null.
    static Task<std::optional<bool>> FetchProgress();
    /// Keeps each floor's reward list, and follows the server's highest floor, into the current record too (not
    /// uploaded: the next save carries it). Whether the number changed.
    static bool ApplyProgress(const ProgressResponse& reply);

    /// Claims a floor just won, unless it was cleared before or the tower lacks it, and hands back what was paid;
    /// nothing when the claim failed or paid nothing, each with a line in the log.
    static Task<std::vector<GrantedReward>> ClaimFloor(int32_t floor);
    /// A claim's reply: a grant pays its rewards and raises the number; any other status only follows the server's
    /// number upward. What was paid.
    static std::vector<GrantedReward> ApplyClaim(int32_t floor, const ClearFloorResponse& reply);
    /// Each reward into the stock or the wallet: a catalogue item by its own grant, in pieces of at most
    /// 2,147,483,647, and an id the catalogue lacks as a raw count, with a warning. Nothing without the item stock.
    static std::vector<GrantedReward> GrantRewards(const std::vector<ClearFloorReward>& rewards);

    /// Forgets the number and the server's lists: at sign-out and when the engine shuts down.
    static void Clear();

private:
    /// Joins the sign-out and the engine's shutdown, once.
    static void Hook();
    static void Raise(int32_t highestCleared);

    static inline int32_t _highestCleared = 0;
    static inline std::map<int32_t, std::vector<ServerReward>> _serverRewards;
    static inline bool _hooked = false;
};

} // namespace ostras
