// The layouts of the shop, summons, battle passes and membership that are not built yet. Each block goes when its
// layout is built; the file goes when it is empty.
#include "scenes/screens/shop/SigilTab.h"

namespace ostras::screens {


// sigil
void BuildSigilTab(SigilGachaTabUI&, Object&) {}


} // namespace ostras::screens
