#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/liveops/QuestSystem.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {

/// The quest system, a hero and its item stock against the real local server. The record the settlements upload
/// is the hero's wallet and the quests as they stand, so that the server pays from what the client counted.
class QuestFixture : public LiveOpsFixture {
protected:
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        quests = &Object::Create("Quests").Add<QuestSystem>();
        quests->OnQuestChanged.SubscribeForever([this] { ++changes; });
        Step();
        HoldWallet(1000, 500, 7);
    }

    void SignIn() {
        SignInGuest();
        Upload();
    }

    /// What the next settlement uploads: the live wallet and quests.
    void Upload() {
        PlayerSaveData record;
        record.gold = hero->stats.gold;
        record.diamond = hero->stats.diamond;
        record.crystal = hero->stats.crystal;
        record.questData = quests->ToSaveData();
        partners->record = *json::Write(record);
    }

    /// Today's quests with these counters.
    void Counters(std::vector<std::pair<std::string, int32_t>> counters) {
        QuestSaveData data{.dailyResetDate = QuestSystem::TodayKey(), .weeklyResetDate = QuestSystem::ThisWeekKey()};
        for (auto& [id, value] : counters) {
            data.progressKeys.push_back(id);
            data.progressValues.push_back(value);
        }
        quests->FromSaveData(data);
        Upload();
    }

    /// Claims and plays until the answer; none when it never came.
    std::optional<bool> Claim(const std::string& id) {
        std::optional<bool> answer;
        quests->ClaimQuest(id, [&answer](bool paid) { answer = paid; });
        PlayUntil([&answer] { return answer.has_value(); }, 15);
        Upload();
        return answer;
    }

    std::optional<bool> ClaimMilestone(QuestType type, int32_t threshold) {
        std::optional<bool> answer;
        quests->ClaimMilestone(type, threshold, [&answer](bool paid) { answer = paid; });
        PlayUntil([&answer] { return answer.has_value(); }, 15);
        Upload();
        return answer;
    }

    Ref<QuestSystem> quests;
    int changes = 0;
};

} // namespace ostras
