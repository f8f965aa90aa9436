#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The list of titles, opened from the hero panel: every title the game knows, each in its colour with what earns
/// it, and a button to wear an owned one ("Equip"), the one worn ("In Use") or one not owned ("Not yet owned").
/// Wearing a title saves at once. A row's parts are found by name below it: "TitleText", "DescText",
/// "EquipButton" and "EquipText".
namespace ostras {

class Button;
class Object;

class TitlePanelUI : public Component {
public:
    /// Builds one row under the container and hands it back.
    using RowTemplate = std::function<Object&(Object& container)>;

    Ref<Object> panel;
    Ref<Object> rowContainer;
    RowTemplate rowTemplate;
    Ref<Button> closeButton;

    void Open();
    void Close();
    bool IsOpen() const;
    /// Makes the rows again from the title system.
    void RefreshList();

private:
    void OnCreate() override;
    void OnEquipPressed(const std::string& titleId);
};

} // namespace ostras
