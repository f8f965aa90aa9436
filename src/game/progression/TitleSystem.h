#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "rules/progression/TitleList.h"

/// The hero's titles: a label shown with the name on the name plate, in the hero panel and on the boards, worth no
/// stats. Everyone owns "mortal"; four more come with the awakening ranks; the server defines the rest (the arena's
/// begin with "arena_") and says which of them the player holds, with the season they run in. The player wears one
/// owned title at a time.
///
/// What the server sent lives as long as the process, across scene loads, and is forgotten at sign-out; what the
/// player owns of the built-in titles and which title is worn belong to the scene's instance and to the save.
namespace ostras {

enum class TitleSource : int32_t { Default = 0, Awakening = 1, Achievement = 2 };

struct TitleEntry {
    /// A lower-case key.
    std::string id;
    std::string displayName;
    Color color = WHITE;
    TitleSource source = TitleSource::Default;
    /// The awakening rank of an awakening title; the server's rank of a server title.
    int32_t requiredRank = 0;
    std::string description;
};

/// What the save adapter hands over: the record keeps the two as flat fields.
struct TitleSaveData {
    std::optional<std::vector<std::string>> ownedTitles;
    std::optional<std::string> activeTitle;
};

class TitleSystem : public Component {
public:
    using TitleListResponse = ostras::TitleListResponse;
    using ServerTitle = ostras::ServerTitle;

    static constexpr std::string_view MORTAL = "mortal";
    static constexpr std::string_view ARENA_PREFIX = "arena_";
    /// The request's limit, in seconds.
    static constexpr double FETCH_TIMEOUT = 10.0;

    /// The last created.
    static inline Ref<TitleSystem> Instance;

    /// The built-in titles, in the order the title list shows them.
    static const std::vector<TitleEntry>& AllTitles();

    Event<> OnTitleChanged;

    const std::string& ActiveTitleId() const { return _activeTitle; }
    /// The active title's name, "Mortal" when it has no entry.
    std::string ActiveTitleName() const;
    /// The active title's colour, white when it has no entry.
    Color ActiveTitleColor() const;
    /// "<color=#RRGGBB>name</color>", the name escaped: the active title as markup shows it.
    std::string ActiveTitleMarkup() const;

    /// The server's entry, else the built-in one; none for an empty id or one in neither.
    static std::optional<TitleEntry> GetEntry(std::string_view titleId);
    /// The built-in titles in order, then the server's in the order they were first sent.
    static std::vector<TitleEntry> DisplayTitles();

    /// Owned here or held on the server.
    bool IsOwned(std::string_view titleId) const;
    bool IsActive(std::string_view titleId) const { return titleId == _activeTitle; }

    /// Adds a title to those owned, quietly.
    void UnlockTitle(std::string_view titleId);
    /// Wears an owned title that is not already worn; false, and nothing changes, otherwise. It does not save.
    bool EquipTitle(std::string_view titleId);
    /// Unlocks every awakening title that the awakening rank has reached.
    void RefreshAwakeningTitles();
    /// Asks the server for its titles, when active.
    void RefreshServerTitles();
    /// What a reply of the server changes: its titles and season, and an arena title no longer held taken off.
    void ApplyServerTitles(const TitleListResponse& response);

    TitleSaveData ToSaveData() const;
    void FromSaveData(const std::optional<TitleSaveData>& data);

    static const std::string& CurrentSeasonKey() { return _currentSeasonKey; }
    static int64_t SeasonEndsAtUnix() { return _seasonEndsAtUnix; }
    /// Forgets what the server sent: at sign-out, so that the next account starts without the last one's titles.
    static void ClearServerState();

    /// "<color=#RRGGBB>text</color>" with the text escaped for markup.
    static std::string ColoredMarkup(Color color, std::string_view text);
    /// A title's colour as the server writes it (hex digits, no "#"); white when it is empty or no colour.
    static Color ColorOfServerText(std::string_view digits);

private:
    void OnCreate() override;
    void OnDestroy() override;

    bool OwnsHere(std::string_view titleId) const;
    Routine FetchRoutine();
    static void RegisterCatalogEntry(const ServerTitle& title);

    /// In the order they were won, as the save keeps them.
    std::vector<std::string> _ownedTitles{std::string(MORTAL)};
    std::string _activeTitle{MORTAL};

    static inline std::vector<TitleEntry> _serverCatalog;
    static inline std::set<std::string, std::less<>> _serverOwned;
    static inline std::string _currentSeasonKey;
    static inline int64_t _seasonEndsAtUnix = 0;
};

} // namespace ostras
