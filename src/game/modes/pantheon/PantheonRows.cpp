/*
 * Puts one reward, an icon and an amount, into a row made from a template. FillRewardRow looks up
 * the picture, formats the amount and switches the row on; PantheonResultUI::Show calls it for
 * each reward granted.
 */
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/modes/pantheon/PantheonPanelUI.h"

namespace ostras {

Image* PantheonPanelUI::FindIcon(Object& root) {
    // The root is passed over even if it is itself named "Icon", so a row's own background cannot
    // be taken for the picture.
    for (Image* image : root.GetAllInChildren<Image>(true))
        if (&image->Owner() != &root && image->Owner().name == "Icon") return image;
    log::Warning(
        "[Pantheon] {} has no child named 'Icon' with an image; the reward row keeps the template's "
        "placeholder picture.",
        root.name);
    return nullptr;
}

std::string PantheonPanelUI::FormatAmount(int64_t amount) {
    if (amount < 10'000) return format::Number(amount, "N0");
    // From here one decimal at most is kept: 9,999 stays whole, while 12,500 becomes 12.5 and
    // reads "12.5K".
    if (amount < 1'000'000) return format::Number(static_cast<float>(amount) / 1'000.0f, "0.#") + "K";
    if (amount < 1'000'000'000) return format::Number(static_cast<float>(amount) / 1'000'000.0f, "0.#") + "M";
    return format::Number(static_cast<float>(amount) / 1'000'000'000.0f, "0.#") + "B";
}

void PantheonPanelUI::FillRewardRow(Object& row, std::string_view icon, int64_t amount) {
    Image* picture = FindIcon(row);
    if (picture && !icon.empty()) {
        picture->SetIcon(icon);
        picture->SetEnabled(true);
    }
    if (Text* text = row.GetInChildren<Text>(true)) text->SetText(FormatAmount(amount));
    // Shown last, once the new contents are in place.
    row.SetActive(true);
}

} // namespace ostras
