#include "scenes/PlayScene.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Object.h"
#include "game/frame/GameInitializer.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/hero/PlayerController.h"
#include "game/stage/StageLibrary.h"
#include "game/stage/StageManager.h"
#include "scenes/actors/HeroRig.h"
#include "scenes/actors/MainMap.h"
#include "scenes/kit/Kit.h"

namespace ostras {
namespace {

using namespace kit;

/// The place the map first shows: the saved chapter's, before the stage manager loads it.
const ChapterLook* FirstLook(const PlayerSaveData* record) {
    const StageLibrary* library = StageLibrary::Current();
    if (!library || library->chapters.empty()) return nullptr;
    const int last = static_cast<int>(library->chapters.size()) - 1;
    const int chapter = record ? std::clamp(record->chapter, 0, last) : 0;
    return &library->chapters[static_cast<size_t>(chapter)].look;
}

/// The hero's name and level from the record, at the top left.
void HeroCard(const PlayerSaveData* record) {
    const PlayerSaveData fresh;
    const PlayerSaveData& hero = record ? *record : fresh;
    Ref<Object> screen;
    Layer(screen, theme::LAYER_SCREEN,
          Card(Row(Icon("visored-helm", theme::TITLE_ICON, theme::GOLD),
                   Column(Label(hero.heroName, theme::STRONG).Named("Hero name"),
                          Label(fmt::format("Lv.{}", hero.level), theme::SMALL).Named("Level"))
                       .Gap(theme::GRID / 2))
                   .Gap(theme::CARD_PADDING))
              .Named("Hero card")
              .Fit({0.0f, 0.0f}, {0.0f, 0.0f}, {theme::GAP_WIDE, theme::GAP_WIDE}));
    screen->name = "Map";
}

} // namespace

void BuildPlayScene() {
    Layers::Define("Player");
    Layers::Define("Enemy");
    Physics::SetGroundLevel(0.0f);
    const PlayerSaveData* record = SaveSystem::Instance ? SaveSystem::Instance->CurrentData() : nullptr;

    const ChapterLook fallback;
    const ChapterLook* look = FirstLook(record);
    MainMap map = BuildMainMap(look ? *look : fallback);
    auto& stages = Object::Create("StageManager").Add<StageManager>();
    stages.directionalLight = map.sun;

    // The hero starts where the road begins, running toward −Z, and comes back there after a fall.
    const HeroRig hero = BuildHeroRig(map.spawnPoint->Position(), 180.0f);
    hero.controller->respawnPoint = map.spawnPoint;
    map.camera->SetTarget(hero.root);

    HeroCard(record);
    Object::Create("GameManager").Add<GameManager>();
    Object::Create("GameInitializer").Add<GameInitializer>();
}

} // namespace ostras
