#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// The hero panel's attribute tab: the unspent points, one row per attribute in use (cheapest first) with its
/// level and bonus now and after the next level, its cost in points and an upgrade button, and a free reset. The
/// rows are made once, from the layout's template, the first time the tab opens; the tab redraws when it opens and
/// after its own buttons, not when points arrive while it shows. It sits on the tab's content object, so that the
/// hero panel showing the tab is what opens it.
namespace ostras {

class Button;
class Text;

class AttributePanelUI : public Component {
public:
    /// Builds one row under the container and hands it back; the tab finds the row's parts by name: the texts
    /// "AttrName", "AttrCurrent", "AttrNext", "AttrCost" and the button "UpgradeButton".
    using RowTemplate = std::function<Object&(Object& container)>;

    struct AttributeRowRef {
        int index = 0;
        Ref<Text> nameText;
        Ref<Text> currentText;
        Ref<Text> nextText;
        Ref<Text> costText;
        Ref<Button> upgradeButton;
    };

    Ref<Text> availablePointsText;
    Ref<Object> rowContainer;
    RowTemplate rowTemplate;
    Ref<Button> resetButton;

    void BuildRows();
    void Refresh();
    void OnUpgradePressed(int attrIndex);
    void OnResetPressed();

    const std::vector<AttributeRowRef>& Rows() const { return _rows; }

private:
    void OnStart() override;
    void OnEnable() override;

    std::vector<AttributeRowRef> _rows;
    bool _built = false;
};

} // namespace ostras
