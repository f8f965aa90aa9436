#pragma once

/// The rune-shard summon's tab in a window of the summon panel's size, over the scene's own item and rune stock,
/// for a look at it before the summon panel holds it.
namespace ostras::playtest {

void BuildSigilTabCheck();

} // namespace ostras::playtest
