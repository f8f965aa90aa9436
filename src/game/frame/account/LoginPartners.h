#pragma once

#include <functional>
#include <string>

#include "engine/scene/Ref.h"

/// What the login asks of the systems around it that are built apart from it: the loading overlay, the shader
/// warm-up and the save system. Each implements its interface and sets its Instance when it is created; the login
/// skips one that is absent, as a scene without it would. Only the account manager calls them, from its login
/// sequence and from signing out.
namespace ostras {

/// The full-screen loading overlay (the LoadingPanel), which covers the server login, the takeover countdown and
/// the download. The login hides it on every ending that does not go on to the game, so that an error or a gate
/// is never left under it.
class LoginOverlay {
public:
    static inline Ref<LoginOverlay> Instance;

    /// Shows it with its progress back at 0.
    virtual void Show(const std::string& status) = 0;
    virtual void SetProgress(float progress, const std::string& status) = 0;
    virtual void Hide() = 0;

protected:
    ~LoginOverlay() = default;
};

/// The shader warm-up (ShaderWarmupLoader), the last step before the game.
class LoginWarmup {
public:
    static inline Ref<LoginWarmup> Instance;

    /// Warms every shader while moving the loading overlay's progress from `from` to `to`, then calls `onDone`.
    virtual void WarmAll(float from, float to, std::function<void()> onDone) = 0;

protected:
    ~LoginWarmup() = default;
};

/// The save system, as the login and the sign-out need it.
class AccountSaves {
public:
    static inline Ref<AccountSaves> Instance;

    /// A server login begins: the verdicts of the session before are forgotten, so that a second takeover or ban
    /// after signing in again is raised again.
    virtual void ClearVerdicts() = 0;
    /// Installs the downloaded record, given as the JSON text of the reply's `saveData`; an empty text, "{}" or
    /// "null" means the server has none. True when a record was installed.
    virtual bool LoadFromServer(const std::string& saveDataJson) = 0;
    /// The player was signed out: the record is dropped, so that the next account neither inherits it nor uploads
    /// over it.
    virtual void DropRecord() = 0;

protected:
    ~AccountSaves() = default;
};

} // namespace ostras
