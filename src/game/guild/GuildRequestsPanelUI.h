#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "rules/guild/GuildRecords.h"

/// The join requests a guild master decides on: each applicant's place, level and name, with accept and reject.
/// The list is fetched each time it opens and after each decision; closing it refreshes the guild, so that the
/// guild tab's count is current.
namespace ostras {

class Button;
class GuildManager;
class GuildPanelUI;
class Object;
class Text;

/// One applicant, and the two answers to them. Busy while its answer is on its way.
class GuildRequestRowUI : public Component {
public:
    using Action = std::function<void(const GuildJoinRequestInfo&, GuildRequestRowUI&)>;

    Ref<Text> indexText;
    Ref<Text> levelText;
    Ref<Text> nameText;
    Ref<Button> acceptButton;
    Ref<Button> rejectButton;

    void Bind(const GuildJoinRequestInfo* request, Action onAccept, Action onReject);
    void SetBusy(bool busy);
    const GuildJoinRequestInfo& Request() const { return _request; }

protected:
    void OnCreate() override;

private:
    void Wire();

    GuildJoinRequestInfo _request;
    Action _onAccept;
    Action _onReject;
    bool _wired = false;
};

class GuildRequestsPanelUI : public Component {
public:
    static constexpr const char* ALREADY_IN_GUILD = "player_already_in_guild";

    Ref<Object> panel;
    Ref<Button> closeButton;
    Ref<Object> listContent;
    /// Makes one row under the container, carrying a GuildRequestRowUI.
    std::function<Object&(Object& container)> rowTemplate;
    Ref<Object> emptyLabel;
    Ref<Object> loadingOverlay;
    Ref<Text> headerCountText;
    Ref<GuildPanelUI> root;

    void Open();
    void Close();
    bool IsOpen() const;
    void Fetch();
    void Draw(const std::vector<GuildJoinRequestInfo>& requests);
    void Accept(const GuildJoinRequestInfo& request, GuildRequestRowUI& row);
    void Reject(const GuildJoinRequestInfo& request, GuildRequestRowUI& row);

    const std::vector<Ref<GuildRequestRowUI>>& Rows() const { return _rows; }

protected:
    void OnCreate() override;

private:
    void Wire();
    void Inform(const GuildErrorResponse* error);
    /// After an accept or a rejection: the list again, or the refusal with the row usable again.
    void Answered(const GuildErrorResponse* error, const Ref<GuildRequestRowUI>& row, bool reloadIfJoined);

    std::vector<Ref<GuildRequestRowUI>> _rows;
    bool _wired = false;
};

} // namespace ostras
