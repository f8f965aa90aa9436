/*
 * Holds one process-wide icon set, and picks and draws icons from it. Load checks the whole list
 * before it replaces the held set, so a failed load leaves the former one in place. Pointers from
 * Load and Current stay valid only until the next successful Load or the engine's shutdown frees
 * the set.
 */
#include "game/guild/GuildIconSet.h"

#include <memory>
#include <string>
#include <utility>

#include "base/Format.h"
#include "engine/content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"

namespace ostras {
namespace {

std::unique_ptr<GuildIconSet>& HeldIconSet() {
    static std::unique_ptr<GuildIconSet> held;
    static bool joined = false;
    // The shutdown hook comes back through this function, so the flag is set first and keeps the
    // hook from being registered twice.
    if (!joined) {
        joined = true;
        Engine::AtShutdown([] { HeldIconSet().reset(); });
    }
    return held;
}

} // namespace

Result<const GuildIconSet*> GuildIconSet::Load(const std::filesystem::path& content) {
    Result<GuildIconList> list = Content::ReadJson<GuildIconList>(content, GUILD_ICONS_FILE);
    if (!list) return Failure{std::move(list.error)};
    if (list->icons.empty()) return Failure{fmt::format("{}: icons: the list has at least one icon", GUILD_ICONS_FILE)};
    for (size_t i = 0; i < list->icons.size(); ++i)
        if (list->icons[i].empty()) return Failure{fmt::format("{}: icons[{}]: names an icon", GUILD_ICONS_FILE, i)};
    auto loaded = std::make_unique<GuildIconSet>();
    loaded->list = *std::move(list);
    HeldIconSet() = std::move(loaded);
    return HeldIconSet().get();
}

const GuildIconSet* GuildIconSet::Current() {
    return HeldIconSet().get();
}

std::string_view GuildIconSet::GetIcon(int32_t iconId) const {
    if (list.icons.empty()) return {};
    // With 3 icons, ids 0 to 2 pick their own, while -1 and 3 both give the first.
    if (iconId < 0 || iconId >= Count()) return list.icons.front();
    return list.icons[static_cast<size_t>(iconId)];
}

void GuildIconSet::Apply(Image* image, int32_t iconId) const {
    if (!image) return;
    const std::string_view icon = GetIcon(iconId);
    if (!icon.empty()) image->SetIcon(icon);
    image->SetEnabled(!icon.empty());
}

} // namespace ostras
