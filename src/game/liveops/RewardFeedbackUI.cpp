/*
 * Turns each reward into a toast row and sees that row through to its end. The Show methods funnel
 * into AddRow, which makes room, fills the row, lists it in `_activeRows` and starts a
 * RowLifecycle routine for it. A row leaves the list either pushed out by a newer one or at the
 * end of its own fade, so the routine checks its references again after each wait.
 */
#include "game/liveops/RewardFeedbackUI.h"

#include <algorithm>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/NumberFormatter.h"

namespace ostras {
namespace {

/// A part of a row by name: a direct child first, then the first of that name, depth-first in child order, that
/// has the wanted component.
template <class T>
T* ToastPart(Object& row, std::string_view name) {
    // Two passes let a direct child win over a deeper one: with children "Panel" (holding an
    // "Icon") and then "Icon", the second is returned although Panel comes first.
    for (int i = 0; i < row.ChildCount(); ++i) {
        Object& child = row.Child(i);
        if (child.name == name)
            if (T* found = child.Get<T>()) return found;
    }
    for (int i = 0; i < row.ChildCount(); ++i) {
        Object& child = row.Child(i);
        if (child.name == name)
            if (T* found = child.Get<T>()) return found;
        if (T* found = ToastPart<T>(child, name)) return found;
    }
    return nullptr;
}

} // namespace

void RewardFeedbackUI::OnCreate() {
    // The newcomer returns before touching Instance, which goes on naming the first.
    if (Instance && Instance.Get() != this) {
        Destroy(Owner(), 0.0);
        return;
    }
    Instance = this;
}

void RewardFeedbackUI::OnDestroy() {
    for (const FeedbackRow& row : _activeRows)
        if (row.row) Destroy(*row.row, 0.0);
    _activeRows.clear();
}

void RewardFeedbackUI::ShowGold(int64_t amount) {
    if (amount > 0) AddRow(goldIcon, "Gold", GOLD_NAME_COLOR, amount);
}

void RewardFeedbackUI::ShowExp(int64_t amount) {
    if (amount > 0) AddRow(expIcon, "Exp", EXP_NAME_COLOR, amount);
}

void RewardFeedbackUI::ShowItem(std::string_view icon, std::string_view itemName, int32_t amount, Color nameColor) {
    AddRow(icon, itemName, nameColor, amount);
}

std::vector<Ref<Object>> RewardFeedbackUI::ActiveRows() const {
    std::vector<Ref<Object>> rows;
    for (const FeedbackRow& row : _activeRows)
        if (row.row) rows.push_back(row.row);
    return rows;
}

void RewardFeedbackUI::AddRow(std::string_view icon, std::string_view name, Color nameColor, int64_t amount) {
    if (!rowTemplate || !rowContainer) return;
    // Room is made before the new row goes in: at maxRows 5 with five showing, the front one goes
    // and the new one is the fifth again. A maxRows of 0 or less counts as 1.
    while (!_activeRows.empty() && static_cast<int>(_activeRows.size()) >= std::max(maxRows, 1)) {
        FeedbackRow oldest = _activeRows.front();
        _activeRows.erase(_activeRows.begin());
        if (oldest.row) Destroy(*oldest.row, 0.0);
    }
    Object& row = rowTemplate(*rowContainer);
    if (row.Parent() != rowContainer.Get()) row.SetParent(rowContainer.Get(), false);
    row.SetSiblingIndex(rowContainer->ChildCount() - 1);
    OpacityGroup* group = row.Get<OpacityGroup>();
    if (!group) group = &row.Add<OpacityGroup>();
    group->blocksTouches = false;

    if (Image* image = ToastPart<Image>(row, "Icon")) {
        if (icon.empty()) {
            image->Owner().SetActive(false);
        } else {
            image->SetIcon(icon);
            // The icon takes the name's colour: a gold coin, a green star, a rune in its rarity's colour.
            image->color = nameColor;
            image->Owner().SetActive(true);
        }
    }
    if (Text* label = ToastPart<Text>(row, "NameText")) {
        label->SetText(name);
        label->color = nameColor;
    }
    if (Text* label = ToastPart<Text>(row, "AmountText")) label->SetText("x" + NumberFormatter::Format(amount));

    group->opacity = 1.0f;
    row.SetActive(true);
    _activeRows.push_back({.row = &row, .canvasGroup = group});
    StartRoutine(RowLifecycle(&row, group));
}

// With 0.3 seconds to fade, 0.1 elapsed gives an opacity of about 0.67. A fade of 0 skips the
// loop, and the row goes as soon as its display time is over.
Routine RewardFeedbackUI::RowLifecycle(Ref<Object> row, Ref<OpacityGroup> group) {
    co_await WaitSeconds(displayDuration);
    float elapsed = 0.0f;
    while (row && !row->IsDoomed() && elapsed < fadeOutDuration) {
        elapsed += Time::Delta();
        if (group) group->opacity = std::clamp(1.0f - elapsed / std::max(fadeOutDuration, 1e-6f), 0.0f, 1.0f);
        if (elapsed >= fadeOutDuration) break;
        co_await WaitFrame();
    }
    // Taken off the list before it is destroyed, so ActiveRows does not hand out a row on its way
    // out. If the row was pushed out earlier, this only drops entries whose row is gone.
    Forget(row.Get());
    if (row && !row->IsDoomed()) Destroy(*row, 0.0);
}

void RewardFeedbackUI::Forget(const Object* row) {
    std::erase_if(_activeRows, [row](const FeedbackRow& active) { return !active.row || active.row.Get() == row; });
}

} // namespace ostras
