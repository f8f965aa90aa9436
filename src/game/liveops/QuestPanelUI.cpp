/*
 * Shows the daily and weekly quests with their point milestones, and passes claims on to
 * QuestSystem. Refresh is the centre: the system's change event, a tab switch and the end of a
 * batch all lead to it. It updates the dots even for a closed window, and draws the rows and
 * milestones of the chosen tab only when open. Rebuild reuses the clones while it can, so
 * DrawMilestones and DrawQuests must reset every part they touch. `_claimingAll` marks a running
 * batch and keeps Refresh away from the claim-all buttons.
 */
#include "game/liveops/QuestPanelUI.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/items/ItemManager.h"
#include "game/liveops/QuestSystem.h"
#include "game/liveops/TutorialQuestManager.h"

namespace ostras {
namespace {

// Null when the part is missing or lacks the component; the drawing code then passes over it.
template <class T>
T* QuestPart(Object& clone, std::string_view name) {
    Object* found = clone.FindDeep(name);
    return found ? found->Get<T>() : nullptr;
}

void SetQuestText(Object& clone, std::string_view name, std::string_view text) {
    if (Text* part = QuestPart<Text>(clone, name)) part->SetText(text);
}

/// The button's words: the first text inside it.
void SetQuestButtonLabel(Button& button, std::string_view label) {
    if (Text* text = button.Owner().GetInChildren<Text>(true)) text->SetText(label);
}

void TintQuestRow(Object& clone, Color color) {
    if (Image* image = clone.Get<Image>()) image->color = color;
}

/// A node shows its state in its edge, over a faint fill of the same colour.
void TintQuestNode(Object& node, Color color) {
    if (Image* image = node.Get<Image>()) {
        // The fill scales with the colour's own alpha: an opaque colour gives 0.18, one at half
        // strength 0.09.
        image->color = color.WithAlpha(color.a * 0.18f);
        image->borderColor = color;
    }
}

} // namespace

void QuestPanelUI::OnCreate() {
    Instance = this;
}

void QuestPanelUI::OnDestroy() {
    // A later panel may have taken over Instance; only the panel it still names may clear it.
    if (Instance.Get() == this) Instance.Reset();
}

void QuestPanelUI::OnStart() {
    // A button that is not set is passed over, so a panel without some of them still works.
    const auto wire = [this](const Ref<Button>& button, std::function<void()> call) {
        if (button) button->OnClick.Subscribe(this, std::move(call));
    };
    if (dailyTabButton)
        dailyTabButton->OnValueChanged.Subscribe(this, [this](bool on) {
            // The toggle reports being switched off as well; only the one coming on may choose the
            // tab.
            if (on) SwitchTab(true);
        });
    if (weeklyTabButton)
        weeklyTabButton->OnValueChanged.Subscribe(this, [this](bool on) {
            if (on) SwitchTab(false);
        });
    wire(claimAllDailyButton, [this] { OnClaimAll(true); });
    wire(claimAllWeeklyButton, [this] { OnClaimAll(false); });
    wire(closeButton, [this] { Close(); });
    SetShown(dailyTabContent, true);
    SetShown(weeklyTabContent, false);
    RefreshDots();
}

void QuestPanelUI::OnEnable() {
    Bind();
}

void QuestPanelUI::OnDisable() {
    if (_sys) _sys->OnQuestChanged.Unsubscribe(_subscription);
    // Zero means not subscribed. Bind reads it so and subscribes again when the panel is next
    // enabled, even if the system is the same.
    _subscription = 0;
}

void QuestPanelUI::Update() {
    // Checked every frame, so the veil follows both a batch run here and a single claim the system
    // is busy with.
    SetShown(busyVeil, IsOpen() && (_claimingAll || (_sys && _sys->IsClaiming())));
}

void QuestPanelUI::Bind() {
    Ref<QuestSystem> current = QuestSystem::Instance;
    // Both tests are needed: the system may have been replaced, or it may be the same one with the
    // subscription dropped by OnDisable.
    if (_sys == current && _subscription != 0) return;
    // The old system is left before `_sys` is overwritten, as the subscription belongs to it.
    if (_sys) _sys->OnQuestChanged.Unsubscribe(_subscription);
    _subscription = 0;
    _sys = current;
    if (_sys) _subscription = _sys->OnQuestChanged.Subscribe(this, [this] { Refresh(); });
}

void QuestPanelUI::Open() {
    if (Ref<TutorialQuestManager> tutorial = TutorialQuestManager::Instance)
        tutorial->ReportEvent(TutorialEvent::QuestPanelOpened, 1);
    Bind();
    if (panel) {
        panel->SetActive(true);
        panel->BringToFront();
    }
    // The window opens on the daily tab. This comes after the panel is active, because the Refresh
    // inside skips the rows of a closed window.
    SwitchTab(true);
}

void QuestPanelUI::Close() {
    SetShown(panel, false);
}

bool QuestPanelUI::IsOpen() const {
    // A panel under a hidden parent counts as closed, even if it is active itself.
    return panel && panel->ActiveInHierarchy();
}

void QuestPanelUI::SwitchTab(bool daily) {
    _isDaily = daily;
    SetShown(dailyTabContent, daily);
    SetShown(weeklyTabContent, !daily);
    for (const Ref<Toggle>& tab : {dailyTabButton, weeklyTabButton}) {
        if (!tab) continue;
        SetShown(&tab->Owner(), true);
        // Set without notice, since the toggle's event would call SwitchTab again from inside
        // itself.
        tab->SetIsOnWithoutNotify(tab == (daily ? dailyTabButton : weeklyTabButton));
    }
    Refresh();
}

void QuestPanelUI::Refresh() {
    Bind();
    // The dots come before the null check, so that they go out when there is no system.
    RefreshDots();
    if (!_sys) return;
    // Changes arrive during a batch too; enabling these buttons then would undo what
    // ClaimAllRoutine set.
    if (!_claimingAll) RefreshClaimAllButtons();
    // Every kill changes a counter: a closed window keeps only its dots, and draws the rest as it opens.
    if (!IsOpen()) return;
    const QuestType type = _isDaily ? QuestType::Daily : QuestType::Weekly;
    const Ref<Text>& points = _isDaily ? dailyPointsText : weeklyPointsText;
    if (points) points->SetText(fmt::format("Points: {}", _sys->PointsOf(type)));
    // Each tab keeps its own clones, so changing tabs does not force a rebuild.
    if (Object* bar = (_isDaily ? dailyMilestoneBar : weeklyMilestoneBar).Get())
        DrawMilestones(type, *bar, _isDaily ? _dailyMilestoneNodes : _weeklyMilestoneNodes);
    if (Object* list = (_isDaily ? dailyQuestListContainer : weeklyQuestListContainer).Get())
        DrawQuests(type, *list, _isDaily ? _dailyRows : _weeklyRows);
}

void QuestPanelUI::RefreshDots() {
    const QuestSystem* quests = _sys.Get();
    SetShown(dailyTabDot, quests && quests->HasClaimable(QuestType::Daily));
    SetShown(weeklyTabDot, quests && quests->HasClaimable(QuestType::Weekly));
    SetShown(openButtonDot, quests && quests->HasAnyClaimable());
}

void QuestPanelUI::RefreshClaimAllButtons() {
    // Follows `_sys` without a test; Refresh calls this only once it has a system.
    const auto anyClaimable = [this](QuestType type) {
        for (const QuestDef& quest : QuestsOf(type))
            if (_sys->CanClaim(quest.id)) return true;
        return false;
    };
    if (claimAllDailyButton) claimAllDailyButton->interactable = anyClaimable(QuestType::Daily);
    if (claimAllWeeklyButton) claimAllWeeklyButton->interactable = anyClaimable(QuestType::Weekly);
}

void QuestPanelUI::Rebuild(Object& parent, std::vector<Ref<Object>>& clones, size_t count, const RowTemplate& make) {
    // The clones are kept only if their number fits and every one is still alive. Keeping them
    // leaves a button in place while a change redraws the list.
    if (clones.size() == count) {
        bool whole = true;
        for (const Ref<Object>& clone : clones) whole = whole && clone;
        if (whole) return;
    }
    for (const Ref<Object>& clone : clones)
        if (clone) Destroy(*clone);
    clones.clear();
    // Whatever else stands under the parent goes too, so that the new clones are its only content.
    for (int i = parent.ChildCount() - 1; i >= 0; --i) Destroy(parent.Child(i));
    // Without a template the list stays empty, and the drawing loops find nothing to do.
    if (!make) return;
    for (size_t i = 0; i < count; ++i) {
        Object& clone = make(parent);
        // The clone is switched on explicitly, in case the template made it inactive.
        clone.SetActive(true);
        clones.emplace_back(&clone);
    }
}

void QuestPanelUI::DrawMilestones(QuestType type, Object& bar, std::vector<Ref<Object>>& nodes) {
    const std::vector<MilestoneReward> milestones = _sys->MilestonesOf(type);
    Rebuild(bar, nodes, milestones.size(), milestoneNodeTemplate);
    // Both lengths are tested because the nodes are empty when there is no template, however many
    // milestones there are.
    for (size_t i = 0; i < nodes.size() && i < milestones.size(); ++i) {
        Object& node = *nodes[i];
        const MilestoneReward& milestone = milestones[i];
        const int32_t threshold = milestone.pointThreshold;
        // Named by its threshold, so that a script or a guide can find it.
        node.name = fmt::format("Milestone{}", threshold);
        const bool claimed = _sys->IsMilestoneClaimed(type, threshold);
        const bool claimable = _sys->CanClaimMilestone(type, threshold);
        SetQuestText(node, "ThresholdText", fmt::format("{}", threshold));
        if (Image* icon = QuestPart<Image>(node, "RewardIcon")) {
            // The milestone's own icon, else the item's from the catalogue.
            std::string name = milestone.icon;
            if (name.empty())
                if (Ref<ItemManager> items = ItemManager::Instance)
                    if (const ItemSO* item = items->GetItem(milestone.itemId)) name = item->icon;
            if (!name.empty()) icon->SetIcon(name);
        }
        SetQuestText(node, "QuantityText", fmt::format("x{}", milestone.quantity));
        SetShown(node.FindDeep("Checkmark"), claimed);
        if (Button* button = QuestPart<Button>(node, "MilestoneClaimButton")) {
            SetShown(&button->Owner(), true);
            // Nodes are reused, so earlier handlers must go; otherwise they would pile up and one
            // press would claim several times.
            button->OnClick.Clear();
            button->interactable = claimable;
            SetQuestButtonLabel(*button, claimed ? "Claimed" : "Claim");
            if (claimable) {
                Ref<Button> pressed = button;
                // Type and threshold are captured by value, as the milestone list is local to this
                // draw. The button is held by Ref, since a rebuild may destroy it.
                button->OnClick.Subscribe(this, [this, pressed, type, threshold] {
                    // Disabled at once, so that a second press cannot send the same claim before
                    // the next redraw sets the button again.
                    if (pressed) pressed->interactable = false;
                    if (_sys) _sys->ClaimMilestone(type, threshold);
                });
            }
        }
        TintQuestNode(node, claimed ? completedColor : claimable ? claimableColor : lockedColor);
    }
}

void QuestPanelUI::DrawQuests(QuestType type, Object& container, std::vector<Ref<Object>>& rows) {
    const std::span<const QuestDef> quests = QuestsOf(type);
    Rebuild(container, rows, quests.size(), questRowTemplate);
    for (size_t i = 0; i < rows.size() && i < quests.size(); ++i) {
        Object& row = *rows[i];
        const QuestDef& quest = quests[i];
        // The handler below outlives this loop, so it gets its own copy of the id.
        const std::string id(quest.id);
        row.name = id;
        const int32_t progress = _sys->GetProgress(id);
        const bool claimed = _sys->IsClaimed(id);
        const bool complete = progress >= quest.targetCount;
        if (auto icon = questIcons.find(quest.id); icon != questIcons.end())
            if (Image* image = QuestPart<Image>(row, "QuestIcon")) image->SetIcon(icon->second);
        SetQuestText(row, "QuestDescription", quest.description);
        // Progress past the target is capped: 12 of 10 reads "10/10", and the bar stops at full.
        // With 3 of 4 the bar stands at 0.75.
        SetQuestText(row, "ProgressText",
                     fmt::format("{}/{}", std::min(progress, quest.targetCount), quest.targetCount));
        // A row that has a bar shows the same share on it.
        if (Object* bar = row.FindDeep("ProgressBar"))
            if (Image* fill = QuestPart<Image>(*bar, "Fill"))
                fill->fillAmount =
                    std::clamp(static_cast<float>(progress) / static_cast<float>(quest.targetCount), 0.0f, 1.0f);
        SetQuestText(row, "RewardText", fmt::format("x{}", quest.itemRewardQty));
        Object* claimedLabel = row.FindDeep("ClaimedLabel");
        Button* button = QuestPart<Button>(row, "ClaimButton");
        if (button) {
            // The button is reset before the row's state is known; only a complete, unclaimed
            // quest gets a handler and a live button below.
            button->OnClick.Clear();
            button->interactable = false;
            SetQuestButtonLabel(*button, "Claim");
        }
        // A row is claimed, unfinished or ready, tested in that order. Each case sets the tint and
        // the visibility of label and button, because a reused row still shows its last state.
        if (claimed) {
            if (button) SetShown(&button->Owner(), false);
            SetShown(claimedLabel, true);
            SetQuestText(row, "ClaimedLabel", "Claimed");
            TintQuestRow(row, completedColor.WithAlpha(0.15f));
            continue;
        }
        SetShown(claimedLabel, false);
        if (button) SetShown(&button->Owner(), true);
        if (!complete) {
            // An alpha of zero removes the tint an earlier state may have left.
            TintQuestRow(row, Color{1.0f, 1.0f, 1.0f, 0.0f});
            continue;
        }
        if (button) {
            button->interactable = true;
            Ref<Button> pressed = button;
            button->OnClick.Subscribe(this, [this, pressed, id] {
                if (pressed) pressed->interactable = false;
                if (_sys) _sys->ClaimQuest(id);
            });
        }
        TintQuestRow(row, claimableColor.WithAlpha(0.2f));
    }
}

void QuestPanelUI::OnClaimAll(bool daily) {
    if (_claimingAll || !_sys) return;
    // The ids are gathered before the first claim, so changes during the batch neither add to the
    // list nor shift it.
    std::vector<std::string> ids;
    for (const QuestDef& quest : QuestsOf(daily ? QuestType::Daily : QuestType::Weekly))
        if (_sys->CanClaim(quest.id)) ids.emplace_back(quest.id);
    // With nothing to claim, no batch is begun and the buttons are left alone.
    if (ids.empty()) return;
    StartRoutine(ClaimAllRoutine(daily, std::move(ids)));
}

Routine QuestPanelUI::ClaimAllRoutine(bool daily, std::vector<std::string> ids) {
    _claimingAll = true;
    // Both tabs' buttons are disabled, since a batch of one tab blocks the other as well.
    for (const Ref<Button>& button : {claimAllDailyButton, claimAllWeeklyButton})
        if (button) button->interactable = false;
    // Bind may point `_sys` at another system during the waits; this copy makes sure the batch
    // ends on the system where it began.
    Ref<QuestSystem> quests = _sys;
    if (quests) quests->BeginClaimBatch();
    int claimed = 0;
    for (const std::string& id : ids) {
        // The system can be destroyed while the routine waits, so it is tested before each claim.
        if (!quests) break;
        // The answer is shared, so that one that comes after the wait gave up lands safely and counts for nothing.
        auto answer = std::make_shared<std::optional<bool>>();
        quests->ClaimQuest(id, [answer](bool paid) { *answer = paid; });
        // An answer given at once skips the wait. Otherwise each frame adds real time up to
        // CLAIM_ALL_WAIT, so a lost answer cannot hold the batch for good.
        for (double waited = 0; !answer->has_value() && waited < CLAIM_ALL_WAIT; waited += Time::RealDelta())
            co_await WaitFrame();
        // A refusal or a timeout is merely not counted, and the next quest is still tried.
        if (answer->value_or(false)) ++claimed;
    }
    log::Info("[Quest] Claim All ({}): {}/{} claimed", daily ? "Daily" : "Weekly", claimed, ids.size());
    // Every way out of the loop passes here, so a batch that was begun is closed as long as its
    // system lives.
    if (quests) quests->EndClaimBatch();
    // Cleared before Refresh, which works out the claim-all buttons only when no batch is running.
    _claimingAll = false;
    Refresh();
}

} // namespace ostras
