#pragma once

namespace ostras::playtest {

/// The collection window over a backdrop, on an equipment inventory that has completed the SSS4 weapon set and the
/// SS1 ring set and holds half of the SSS4 helmet set: a script opens it from its button and reads the sets.
void BuildCollectionCheck();

} // namespace ostras::playtest
