#pragma once

/// A scene of the world at work, for scripts and the screenshots alone: the game's knight walks round a fallen
/// block on the causeway, swinging once a second, while goblins and a wolf find their way round the block after him.
/// A blow lands on what stands in front of him at the swing's hit frame, with sparks and a number that rises off the
/// one struck. Scripts load it as "WorldCheck"; the game never does.
namespace ostras::playtest {

void BuildWorldCheck();

} // namespace ostras::playtest
