#pragma once

#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

/// The one door between the player's record and the live systems, and it holds no state of its own. Writing asks
/// every system for its state and stores it in the record: the save system runs it before every memory save and
/// every upload, and a system may call it itself right before uploading. Reading restores every system from the
/// record: all at once in a battle scene (InitFromSave), or in four slices a frame apart behind the loading overlay
/// of the main map (InitFromSave_Phase1 to 4), with PostLoadRefresh afterwards to redraw what depends on it.
///
/// A system that the scene lacks is passed over, and the record keeps what it held for it. The hero is marked as
/// built from the record only at the very end of a restore, so a save that comes while it is half restored writes
/// nothing.
namespace ostras {

class PlayerController;
class SaveSystem;
struct PlayerSaveData;

class PlayerInitHelper {
public:
    /// Fills the record from the live systems. Refused while the scene's hero is not built from a record yet; null
    /// does nothing.
    static void WriteToSave(PlayerSaveData* data);
    /// The hero's part of WriteToSave: name, code, level, purse, and the stats, base values where the record
    /// keeps bases.
    static void WritePlayerStats(PlayerController& player, PlayerSaveData& data);

    /// Everything at once, for a battle scene.
    static void InitFromSave(PlayerSaveData* data);
    /// The hero's stats, its skills and its base stats.
    static void InitFromSave_Phase1(PlayerSaveData* data);
    /// Equipment and items.
    static void InitFromSave_Phase2(PlayerSaveData* data);
    /// The other systems, and the automatic battle.
    static void InitFromSave_Phase3(PlayerSaveData* data);
    /// The full stat composition; then the hero counts as built from the record.
    static void InitFromSave_Phase4(PlayerSaveData* data);

    /// The record's name, code, level, purse and stats into the hero, with the bonuses cleared until the
    /// composition puts them back, at full HP.
    static void ApplyStats(PlayerController& player, PlayerSaveData& data);
    /// The hero's base stats: from the gold-upgrade levels when the record holds all six, else as stored.
    static void ApplyBaseStats(PlayerController& player, const PlayerSaveData& data);

    /// Redraws what depends on the restored state.
    static void PostLoadRefresh();
    /// Writes the record and saves it in memory before a scene change; nothing before the hero is restored.
    static void SaveBeforeTransition();
    /// One line of the hero's final stats, to compare scenes by.
    static void LogFinalStats();

    /// Makes the save system run WriteToSave before each of its saves, once, whatever scenes come and go: a later
    /// call for the same save system does nothing, so scene visits never pile up writers, and a battle scene's
    /// saves are as fresh as the map's. The writer goes with the save system, or when its listeners are dropped.
    static void AttachTo(SaveSystem& saves);
    /// Whether that save system runs WriteToSave before its saves.
    static bool IsAttachedTo(const SaveSystem& saves);
    /// From the first slice of a restore to the end of its last: the hero's power changes meanwhile are no gains.
    static bool IsRestoring() { return _restoring; }

private:
    static void BeginRestore();
    /// Forgets the writer and the restore when the engine shuts down, so that the next run starts clean; once.
    static void ResetAtShutdown();

    static inline Ref<SaveSystem> _attachedTo;
    static inline SubscriptionId _attachment = 0;
    static inline bool _resetAtShutdown = false;
    static inline bool _restoring = false;
};

} // namespace ostras
