#include "tools/playtest/SigilTabCheck.h"

#include "engine/scene/Object.h"
#include "game/shop/SigilGachaSystem.h"
#include "game/shop/SigilGachaTabUI.h"
#include "scenes/kit/Kit.h"
#include "scenes/screens/shop/SigilTab.h"

namespace ostras::playtest {

using namespace kit;

void BuildSigilTabCheck() {
    Object::Create("SigilGachaSystem").Add<SigilGachaSystem>();
    Object& holder = Object::Create("Panels");
    holder.SetActive(false);
    auto& tab = holder.Add<SigilGachaTabUI>();
    Ref<Object> root;
    Ref<Object> area;
    Ref<ostras::Button> close;
    Window(root, "Summon", "rolling-dices", close, Blank("SigilArea").Into(area).Grow());
    root->name = "SigilCheckWindow";
    screens::BuildSigilTab(tab, *area);
    holder.SetActive(true);
}

} // namespace ostras::playtest
