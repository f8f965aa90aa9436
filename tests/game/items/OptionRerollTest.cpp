/*
 * Tests rerolling an equipment slot's option lines, both in long automatic runs and by a single
 * tap. A run asks the server for batches of at most fifty rolls, plays each reply back roll by
 * roll, and writes the result into the option system and the stone stock. The tests either let the
 * local server roll for itself or queue canned replies, then compare the progress text, the
 * request bodies, the lines and the stones. The stock must be uploaded before a run, because the
 * server settles against the uploaded record.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/items/AutoRerollSettingUI.h"
#include "game/items/EquipOptionSystem.h"
#include "game/items/EquipRerollPanelUI.h"
#include "rules/frame/PlayerSaveData.h"
#include "tests/game/liveops/LiveOpsFixture.h"

namespace ostras {
namespace {

constexpr int REROLL_SLOT = 2;

/// The option system, the auto reroll and the reroll window, with the texts the tests read, against the real local
/// server; the record each settlement uploads is the live item stock.
class OptionRerolls : public LiveOpsFixture {
protected:
    // The components are built by hand, so each text, button and toggle the tests touch has to be
    // assigned here. Subscribing Upload to the inventory event keeps the server's record level
    // with the stock after later changes too.
    void SetUp() override {
        LiveOpsFixture::SetUp();
        LaunchWithHero();
        options = &Object::Create("Options").Add<EquipOptionSystem>();
        Object& host = Object::Create("Auto reroll");
        run = &host.Add<AutoRerollSettingUI>();
        run->progressText = &Object::Create("Progress").Add<Text>();
        run->stopNoteText = &Object::Create("Stop note").Add<Text>();
        run->costText = &Object::Create("Cost").Add<Text>();
        run->countInput = &Object::Create("Count").Add<InputField>();
        run->startButton = &Object::Create("Start").Add<Button>();
        for (Ref<Toggle>& tier : run->tierToggles) tier = &Object::Create("Tier").Add<Toggle>();
        items->OnInventoryChanged.SubscribeForever([this] { Upload(); });
        Step();
    }

    // Just the item part of the record is filled in; the rest keeps its default values.
    void Upload() {
        PlayerSaveData record;
        record.itemInventoryData = items->ToSaveData();
        partners->record = *json::Write(record);
    }

    // Brings the stock to exactly this count by adding or spending the difference. With 500 held,
    // a count of 95 spends 405. An equal count changes nothing but is still uploaded.
    void Stones(int64_t count) {
        const int64_t held = items->GetQuantity("reroll_stone");
        if (count > held) items->AddItem("reroll_stone", count - held);
        if (count < held) items->SpendItem("reroll_stone", held - count);
        Upload();
    }

    /// Starts a run of `count` rolls on the slot and plays until it has ended and its panel gone.
    void Run(int count) {
        run->Open(REROLL_SLOT);
        run->SetCount(count);
        run->StartAutoReroll();
        PlayUntil([this] { return !run->IsRunning(); }, 60);
    }

    // The roll counts come from the request bodies the server saw, so they show what was asked
    // for, not what a reply said was used.
    std::vector<int> BatchSizes() const {
        std::vector<int> sizes;
        for (const LocalServer::Seen& seen : server.RequestsTo("/equipment/reroll"))
            sizes.push_back(json::Read<RerollBatchRequest>(seen.body)->rolls);
        return sizes;
    }

    std::string Progress() const { return run->progressText->Get(); }

    Ref<EquipOptionSystem> options;
    Ref<AutoRerollSettingUI> run;
};

// Builds a batch reply with four attributes and four tiers per roll, laid end to end. The last
// four entries carry the given attribute and tier, the earlier ones 19 and 0. For 7 rolls that is
// 28 entries, of which 0 to 23 are filler and 24 to 27 the final roll. Zero rolls give two empty
// lists.
std::string Reply(int rolls, bool matched, bool outOfStones, int64_t remaining, int attribute = 18, int tier = 2) {
    std::string attributes;
    std::string tiers;
    for (int i = 0; i < 4 * rolls; ++i) {
        attributes += (i ? "," : "") + std::to_string(i + 4 < 4 * rolls ? 19 : attribute);
        tiers += (i ? "," : "") + std::to_string(i + 4 < 4 * rolls ? 0 : tier);
    }
    return "{\"rollsUsed\":" + std::to_string(rolls) + ",\"matched\":" + (matched ? "true" : "false") +
           ",\"outOfStones\":" + (outOfStones ? "true" : "false") + ",\"remaining\":" + std::to_string(remaining) +
           ",\"attributes\":[" + attributes + "],\"tiers\":[" + tiers + "]}";
}

TEST_F(OptionRerolls, ALongRunGoesOutInBatchesOfFiftyAndPaysEachRoll) {
    SignInGuest();
    Stones(5000);
    Run(120);
    EXPECT_EQ(BatchSizes(), (std::vector<int>{50, 50, 20}));
    EXPECT_EQ(Progress(), "Completed 120 rolls. No match.");
    // With no line locked a roll costs 10 stones, so 120 rolls take 1200.
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 5000 - 1200);
    EXPECT_EQ(options->GetPresetRolledCount(0), 4);
    const RerollBatchRequest first = *json::Read<RerollBatchRequest>(server.RequestsTo("/equipment/reroll")[0].body);
    EXPECT_EQ(first.slot, REROLL_SLOT);
    EXPECT_TRUE(first.stopAttributes.empty());
    EXPECT_TRUE(first.stopTiers.empty()) << "no filter chosen: two empty lists";
    EXPECT_EQ(first.locked, (std::vector<bool>{false, false, false, false}));
}

TEST_F(OptionRerolls, AMatchEndsTheRunAtItsRollCountingEarlierBatches) {
    SignInGuest();
    Stones(5000);
    run->Open(REROLL_SLOT);
    // Toggle index 5 is sent as tier 6, as the request body checked at the end shows.
    run->tierToggles[5]->SetIsOn(true); // SSS
    run->SetCount(100);
    // The first batch is the server's own; the second matches at its seventh roll.
    server.Answer("/equipment/reroll", 200, Reply(50, false, false, 4500));
    // Queued replies are used in order. The remaining counts follow the price: 5000 less 50 rolls
    // at 10 is 4500, and 7 more rolls leave 4430. The match is reported as roll 57, which is 50
    // plus 7.
    server.Answer("/equipment/reroll", 200, Reply(7, true, false, 4430, 23, 6));
    run->StartAutoReroll();
    PlayUntil([this] { return !run->IsRunning(); }, 60);
    EXPECT_EQ(Progress(), "Match found! Rolled 57 times.");
    const SlotOptions& lines = options->GetSlotOptions(REROLL_SLOT);
    EXPECT_EQ(lines.options[3]->attribute, OptionAttribute::Block) << "the seventh roll stays";
    EXPECT_EQ(lines.options[3]->tier, OptionTier::SSS);
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 4430);
    EXPECT_EQ(json::Read<RerollBatchRequest>(server.RequestsTo("/equipment/reroll")[0].body)->stopTiers,
              (std::vector<int32_t>{6}));
}

TEST_F(OptionRerolls, StopEndsARunOnlyOnceItsBatchHasPlayedBack) {
    SignInGuest();
    Stones(5000);
    run->Open(REROLL_SLOT);
    run->SetCount(100);
    run->StartAutoReroll();
    // By the third roll shown, the whole batch of fifty has already been settled by the server.
    // The stop therefore takes effect at 50, and the second batch is never asked for.
    PlayUntil([this] { return Progress() == "Rolling... 3/100"; }, 20);
    run->RequestStop();
    EXPECT_EQ(run->stopNoteText->Get(), "Pending stop...");
    PlayUntil([this] { return !run->IsRunning(); }, 60);
    EXPECT_EQ(Progress(), "Stopped after 50 rolls.");
    EXPECT_EQ(BatchSizes(), (std::vector<int>{50}));
}

TEST_F(OptionRerolls, TheRunSaysWhyItEnded) {
    SignInGuest();
    Stones(500);
    // 500 stones would pay for all 30 rolls, so the ending at 12 comes from the reply's flag and
    // not from the local stock, which is then set to the reply's remaining count.
    server.Answer("/equipment/reroll", 200, Reply(12, false, true, 0));
    Run(30);
    EXPECT_EQ(Progress(), "Out of Reroll Stones after 12 rolls.");
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 0);

    Stones(500);
    // The same flag with no rolls used gives a different text, since nothing was rolled before the
    // stones ran short.
    server.Answer("/equipment/reroll", 200, Reply(0, false, true, 500));
    Run(30);
    EXPECT_EQ(Progress(), "Not enough Reroll Stones.");

    // A reply without the count of stones would read as none left: it is refused, and nothing is spent.
    const EquipOptionSaveData lines = options->ToSaveData();
    server.Answer("/equipment/reroll", 200, R"({"rollsUsed":1,"attributes":[0,0,0,0],"tiers":[0,0,0,0]})");
    Run(30);
    EXPECT_EQ(Progress(), "Connection lost. No rolls were made.");
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 500);
    server.Answer("/equipment/reroll", 500, R"({"error":"down"})");
    Run(30);
    EXPECT_EQ(Progress(), "Connection lost. No rolls were made.");
    EXPECT_EQ(options->ToSaveData(), lines) << "nothing was applied";
    // Both failures show the player the same text; the log is where a failed request and an
    // unreadable reply can be told apart.
    EXPECT_TRUE(logged.Contains("[AutoReroll] batch failed: "));
    EXPECT_TRUE(logged.Contains("[AutoReroll] unreadable batch response: "));
}

TEST_F(OptionRerolls, ARunKeepsItsPresetAndASecondStartWaits) {
    SignInGuest();
    Stones(5000);
    // Puts lines into the slot without a request, so that there is one to lock. The reply's
    // remaining count of 0 does not reach the stock: the 5000 stones are still there when the run
    // begins.
    options->ApplyServerRoll(REROLL_SLOT, 0, *json::Read<RerollBatchResponse>(Reply(1, false, false, 0)), 0);
    ASSERT_TRUE(options->ToggleLock(REROLL_SLOT, 0));
    run->Open(REROLL_SLOT);
    run->SetCount(60);
    run->StartAutoReroll();
    PlayUntil([this] { return Progress() == "Rolling... 2/60"; }, 20);
    // Switching presets in the middle of the first batch would misplace the later rolls, or send
    // the wrong locks with the second batch, if the run read the active preset again.
    EXPECT_TRUE(options->SetActivePreset(3));
    run->StartAutoReroll();
    PlayUntil([this] { return !run->IsRunning(); }, 60);
    EXPECT_EQ(BatchSizes(), (std::vector<int>{50, 10})) << "Start is ignored while a run goes";
    EXPECT_EQ(options->GetPresetRolledCount(0), 4) << "the rolls land where the run began";
    EXPECT_TRUE(options->IsPresetEmpty(3));
    for (const LocalServer::Seen& seen : server.RequestsTo("/equipment/reroll")) {
        const RerollBatchRequest asked = *json::Read<RerollBatchRequest>(seen.body);
        EXPECT_EQ(asked.preset, 0);
        EXPECT_EQ(asked.locked, (std::vector<bool>{true, false, false, false})) << "the locks of the run's own preset";
    }
    // One locked line doubles the price from 10 to 20, so 60 rolls cost 1200 and leave 3800.
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 5000 - 60 * 20);
}

TEST_F(OptionRerolls, TheCountAndItsPrice) {
    Stones(95);
    options->ApplyServerRoll(REROLL_SLOT, 0, *json::Read<RerollBatchResponse>(Reply(1, false, false, 0)), 0);
    options->ToggleLock(REROLL_SLOT, 0);
    run->Open(REROLL_SLOT);
    run->SetMaxCount();
    // 95 divided by 20 is rounded down to 4, and the cost text then sets the 95 held against 4
    // times 20.
    EXPECT_EQ(run->RollCount(), 4) << "95 stones at 20 a roll";
    EXPECT_EQ(run->costText->Get(), "95/80");
    for (const char* typed : {"0", "-5"}) {
        // The edit event is raised directly with the typed text. Numbers below one are raised to
        // 1, while text that is no number leaves the count alone.
        run->countInput->OnEndEdit.Raise(typed);
        EXPECT_EQ(run->RollCount(), 1) << typed;
    }
    run->SetCount(7);
    run->countInput->OnEndEdit.Raise("-");
    EXPECT_EQ(run->RollCount(), 7) << "not a number: unchanged";
    // Seven rolls cost 140, more than the 95 held. The count is not cut down, and the button asks
    // just for the price of a single roll.
    EXPECT_EQ(run->costText->Get(), "95/140");
    EXPECT_TRUE(run->startButton->interactable) << "stones for one roll are enough to start";
    Stones(15);
    run->SetMaxCount();
    // 15 stones do not pay for one roll at 20, yet the maximum stays at 1 instead of falling to 0;
    // the disabled button is what prevents the start.
    EXPECT_EQ(run->RollCount(), 1);
    EXPECT_FALSE(run->startButton->interactable);
}

TEST_F(OptionRerolls, ASingleRerollLandsWhereItWasAskedAndSaysWhenItFails) {
    // Wired as the layout wires it: the references set before the component wakes.
    Object& host = Object::Create("Reroll");
    host.SetActive(false);
    auto& panel = host.Add<EquipRerollPanelUI>();
    panel.rerollButton = &Object::Create("Reroll button").Add<Button>();
    panel.autoRerollSettingPanel = run;
    host.SetActive(true);
    Step();
    panel.Open(REROLL_SLOT);
    panel.rerollButton->OnClick.Raise();
    Play(1);
    EXPECT_TRUE(logged.Contains("[EquipReroll] reroll did not complete")) << "signed out: nothing is sent";
    EXPECT_EQ(server.Count("/equipment/reroll"), 0);

    SignInGuest();
    Stones(30);
    panel.Refresh();
    // Holding the reply keeps the first reroll in flight, so the second tap and the preset switch
    // both happen before its result arrives.
    server.Hold("/equipment/reroll");
    panel.rerollButton->OnClick.Raise();
    panel.rerollButton->OnClick.Raise();
    PlayUntil([this] { return server.Count("/equipment/reroll") == 1; }, 10);
    EXPECT_TRUE(panel.IsRerolling());
    options->SetActivePreset(1);
    server.Release();
    PlayUntil([&panel] { return !panel.IsRerolling(); }, 10);
    EXPECT_EQ(server.Count("/equipment/reroll"), 1) << "a tap while one is in flight is ignored";
    // The four lines land in preset 0, active at the tap, and not in preset 1, active when the
    // reply came.
    EXPECT_EQ(options->GetPresetRolledCount(0), 4);
    EXPECT_TRUE(options->IsPresetEmpty(1));
    EXPECT_EQ(items->GetQuantity("reroll_stone"), 20);
}

} // namespace
} // namespace ostras
