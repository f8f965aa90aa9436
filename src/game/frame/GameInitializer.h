#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

/// Brings the main map to life from the player's record. From the moment it is made until the hero is whole again,
/// saving is held back (the save system's arena lock), so that a half-restored hero never overwrites the record.
/// The restore runs in slices a frame apart behind the loading overlay, so that no frame carries it all and the bar
/// keeps moving; then the saved chapter and stage are loaded, the save triggers are wired (a stage cleared, a level
/// gained, the automatic battle switched, a skill, system level or passive rank bought) and the overlay comes down. The
/// triggers belong to this scene and go with it; the writer that fills the record before every save is attached to the
/// save system once, for every scene.
///
/// Without a save system or a record the map still runs, on every system's defaults, and saves nothing.
namespace ostras {

class PlayerController;
class SaveSystem;

class GameInitializer : public Component {
public:
    /// The restore has finished.
    bool IsInitialized() const { return _initialized; }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    Routine RestoreRoutine();
    void Progress(float progress, const char* status);
    void ReleaseSaves();
    void WireSaveTriggers(SaveSystem& saves);

    bool _initialized = false;
    /// This initializer holds the save system's arena lock.
    bool _holdsLock = false;
};

} // namespace ostras
