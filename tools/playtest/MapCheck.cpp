/*
 * Registers ten scenes, each of which builds the main map for one chapter and fills it with
 * standing figures. BuildPlace takes look, light, enemies and bosses from the chapter, and Stand
 * makes each body. Distances run along negative z from the hero at 0, who is turned by 180 degrees
 * while the others keep a yaw of 0.
 */
#include "tools/playtest/MapCheck.h"

#include <fmt/format.h>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Figure.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FigureRenderer.h"
#include "engine/scene/World.h"
#include "game/stage/StageLibrary.h"
#include "scenes/actors/MainMap.h"

namespace ostras::playtest {
namespace {

// `figure` may be null only when `kind` is given, since it otherwise supplies both name and model.
// If no figure can be added, the body is still returned, without renderer or shadow.
Object& Stand(const EnemyDataSO* kind, const char* figure, Vec3 at, float yaw) {
    Object& body = Object::Create(kind ? kind->enemyName : figure);
    body.localPosition = at;
    body.localRotation = AngleAxis(yaw, UP);
    if (Figure* shown = Animation::AddFigure(body, kind ? kind->prefab.figure : figure)) {
        body.Add<FigureRenderer>();
        body.Add<BlobShadow>().radius = 0.75f * shown->Model()->scale;
    }
    return body;
}

void BuildPlace(size_t index) {
    const StageLibrary* library = StageLibrary::Current();
    // With no library or too few chapters the scene stays empty.
    if (!library || index >= library->chapters.size()) return;
    const ChapterDataSO& chapter = library->chapters[index];
    MainMap map = BuildMainMap(chapter.look);
    map.sun->color = chapter.directionalLightColor;
    map.sun->intensity = chapter.directionalLightIntensity;

    Object& hero = Stand(nullptr, "knight", {MainMap::CENTER_X, 0.0f, 0.0f}, 180.0f);
    hero.tag = "Player";
    map.camera->SetTarget(&hero);
    // Where the camera comes to rest, so that the first picture shows it there.
    map.camera->Owner().localPosition = hero.Position() + AngleAxis(180.0f, UP) * map.camera->presets.front().offset;

    const std::vector<EnemyRef>& pool = chapter.GetEnemyPool(4);
    for (size_t place = 0; place < 5; ++place) {
        const EnemyDataSO* kind = pool[place % pool.size()].get();
        // Five places 1.8 apart, from -3.6 to 3.6 around the centre; odd ones stand 2 further
        // back, at -6.5 instead of -4.5.
        const float across = -3.6f + 1.8f * static_cast<float>(place);
        Object& enemy = Stand(kind, nullptr,
                              {MainMap::CENTER_X + across, 0.0f, -4.5f - static_cast<float>(place % 2) * 2.0f}, 0.0f);
        if (auto* animator = enemy.Get<Animator>(); animator && place % 2 == 1) animator->SetFloat("Speed", 1.0f);
    }
    // The row is centred whatever its length: one boss stands at 0, two at -2 and 2.
    if (const std::optional<std::vector<EnemyRef>> bosses = chapter.GetBossTemplates(9))
        for (size_t boss = 0; boss < bosses->size(); ++boss)
            Stand(
                bosses->at(boss).get(), nullptr,
                {MainMap::CENTER_X + (static_cast<float>(boss) - 0.5f * static_cast<float>(bosses->size() - 1)) * 4.0f,
                 0.0f, -11.0f},
                0.0f);
}

} // namespace

void RegisterMapChecks() {
    // `index` is captured by value because the builder outlives the loop; the library is looked up
    // when the scene is built.
    for (size_t index = 0; index < 10; ++index)
        World::RegisterScene(fmt::format("MapCheck{}", index), [index] { BuildPlace(index); });
}

} // namespace ostras::playtest
