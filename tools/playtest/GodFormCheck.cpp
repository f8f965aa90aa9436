#include "tools/playtest/GodFormCheck.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/hero/view/AwakeningRewards.h"
#include "tools/playtest/PlayScreenCheck.h"

namespace ostras::playtest {
namespace {

/// Grants the god-form button as the awakening's fourth rank does, once the scene is awake.
class GodFormGrant : public Component {
private:
    void OnStart() override {
        if (Ref<AwakeningRewards> rewards = AwakeningRewards::Instance) rewards->ActivateGodFormButton(true);
    }
};

} // namespace

void BuildGodFormCheck() {
    BuildPlayScreenCheck();
    Object::Create("Awakening").Add<GodFormGrant>();
}

} // namespace ostras::playtest
