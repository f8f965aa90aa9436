#pragma once

#include <cstdint>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "game/hero/PlayerController.h"
#include "game/items/ItemManager.h"
#include "tests/game/frame/AccountFixture.h"

namespace ostras {

/// A launched game against the real local server with the pieces every live-ops system pays into: the hero, animated
/// as in the play scene, with its wallet, and the item stock. Each feature's fixture adds its own system and signs in
/// when its tests need to.
class LiveOpsFixture : public AccountFixture {
protected:
    /// The hero, which becomes the player.
    void MakeHero() {
        Object& body = Object::Create("Hero");
        body.Add<Animator>();
        hero = &body.Add<PlayerController>();
    }

    ItemManager& MakeStock() { return Object::Create("Items").Add<ItemManager>(); }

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
};

} // namespace ostras
