#pragma once

#include <string>

/// The hero as the save system sees it. A save writes the live hero into the record, so it must wait until the hero
/// has been built from a record, and must never write a hero built from one record into another: after a switch of
/// account, that would hand one player's progress to the next. The hero implements this; with no hero in the scene
/// (the login, the boot) every save may go ahead.
namespace ostras {

class SavedHero {
public:
    /// The hero has been rebuilt from a record.
    virtual bool SaveDataApplied() const = 0;
    /// The `playerId` of the record it was rebuilt from.
    virtual std::string AppliedPlayerId() const = 0;

protected:
    ~SavedHero() = default;
};

} // namespace ostras
