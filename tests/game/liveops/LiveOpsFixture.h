#pragma once

#include <cstdint>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/ui/Input.h"
#include "engine/ui/Ui.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {

/// A launched game against the real local server with the pieces every live-ops system pays into: the hero, animated
/// as in the play scene, with its wallet, and the item stock. Each feature's fixture adds its own system and signs in
/// when its tests need to.
class LiveOpsFixture : public AccountFixture {
protected:
    /// The game, the hero (which becomes the player) and the item stock.
    void LaunchWithHero() {
        Launch();
        Object& body = Object::Create("Hero");
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();
        items = &Object::Create("Items").Add<ItemManager>();
    }

    /// The same on a 1280×720 screen, for a system with a widget.
    void LaunchOnScreen() {
        Input::SetScreenSize({1280.0f, 720.0f});
        Ui::Launch({});
        LaunchWithHero();
    }

    /// The hero holds this wallet.
    void HoldWallet(int64_t gold, int64_t diamond, int64_t crystal) {
        hero->stats.gold = gold;
        hero->stats.diamond = diamond;
        hero->stats.crystal = crystal;
    }

    /// What the save writer does before each upload: the record takes the hero's wallet.
    void StoreWallet() {
        partners->record = fmt::format(R"({{"gold":{},"diamond":{},"crystal":{}}})", hero->stats.gold,
                                       hero->stats.diamond, hero->stats.crystal);
    }

    /// The hero holds this wallet, and the stored record the same.
    void SetWallet(int64_t gold, int64_t diamond, int64_t crystal) {
        HoldWallet(gold, diamond, crystal);
        StoreWallet();
    }

    Ref<PlayerController> hero;
    Ref<ItemManager> items;
};

} // namespace ostras
