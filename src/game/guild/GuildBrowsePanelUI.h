#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// The guild window's view for a player without a guild: a searchable list of guilds to ask to join, and the way to
/// found one's own. The list is fetched each time the view shows; typing searches once the player pauses, so that a
/// name typed quickly costs one request. The create button follows the cached guild state (level, cool-down); the
/// price is the server's to check.
namespace ostras {

class Button;
class GuildCreatePanelUI;
class GuildListRowUI;
class GuildPanelUI;
class InputField;
class Object;
class Text;
class DateTime;

/// The pause that typing must make before it searches: each keystroke starts it again, so a name typed quickly
/// searches once, for the whole name.
struct GuildSearchDebounce {
    float seconds = 0.4f;
    /// Real seconds left until the search; negative while nothing waits.
    float timer = -1.0f;
    std::string pending;

    void Typed(std::string text);
    /// The text to search once the pause has run out, a single time.
    std::optional<std::string> Tick(float realDelta);
};

/// Whether the player may found a guild now, and the line under the button that says why not or what it costs.
struct GuildCreateGate {
    bool usable = false;
    std::string hint;
};

class GuildBrowsePanelUI : public Component {
public:
    static constexpr float SEARCH_DEBOUNCE_SECONDS = 0.4f;

    Ref<InputField> searchInput;
    Ref<Button> searchButton;
    Ref<Object> listContent;
    /// Makes one row under the list, with its `GuildListRowUI`.
    std::function<Object&(Object&)> rowTemplate;
    Ref<Object> emptyLabel;
    Ref<Object> loadingOverlay;
    Ref<Button> createButton;
    Ref<GuildCreatePanelUI> createPanel;
    Ref<Text> createHintText;
    /// The window, whose box tells the player what went wrong.
    Ref<GuildPanelUI> root;

    /// Asks for the first page of guilds matching `query`.
    void Search(std::string_view query);
    /// Shows the guilds, reusing the rows it made before.
    void Draw(const std::vector<GuildListEntry>& entries);
    void OnJoinPressed(GuildListEntry* entry, GuildListRowUI* row);
    void OnCancelPressed(GuildListEntry* entry, GuildListRowUI* row);
    void RefreshCreateButton();
    /// What the cached state allows at `now`: the level first, then the cool-down; the diamonds are the server's.
    static GuildCreateGate CreateGateOf(const GuildStateResponse& state, DateTime now);
    /// Tells the player through the window's box, or the log without a window.
    void Inform(const std::string& message);

    /// The rows made so far, shown or not.
    const std::vector<Ref<GuildListRowUI>>& Rows() const { return _rows; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Wire();

    /// The entries the shown rows point at.
    std::vector<GuildListEntry> _entries;
    std::vector<Ref<GuildListRowUI>> _rows;
    GuildSearchDebounce _debounce{.seconds = SEARCH_DEBOUNCE_SECONDS};
    SubscriptionId _stateSubscription = 0;
    bool _wired = false;
};

} // namespace ostras
