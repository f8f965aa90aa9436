#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "rules/stage/BossAttackConfig.h"
#include "rules/stage/BossSpecialAttackConfig.h"

/// The checks that the main map's enemy kinds and the dungeons' bodies share at start-up: a name of an effect, a
/// sound or a figure point that is not there, and a boss's special record that would go wrong in play. Both
/// libraries hold their bodies to these alike, so that a record moved from one to the other is judged the same.
namespace ostras {

class AnimatorController;
class FigureModel;

class BodyContentCheck {
public:
    /// The body a special record is cast from.
    struct Host {
        const FigureModel& figure;
        /// The figure's name, for messages.
        std::string_view figureName;
        /// Null when the figure plays no clips.
        const AnimatorController* controller = nullptr;
        /// Where the body's agent halts; every special must reach past it.
        float stoppingDistance = 0.0f;
        /// A main-map boss, which cannot vanish, shoot volleys or call spirits.
        bool mainMap = false;
    };

    /// Takes the sound names loaded now.
    BodyContentCheck();

    /// What is wrong with an effect's name, when it names one that is not there.
    static std::optional<std::string> MissingEffect(std::string_view field, const std::string& name);
    /// What is wrong with a figure point's name, when the figure has no such point.
    static std::optional<std::string> MissingPoint(std::string_view field, const std::string& point,
                                                   const FigureModel& figure, std::string_view figureName);
    /// What is wrong with an animator trigger's name, when the controller has no such trigger; nothing is wrong
    /// with an empty name or without a controller, which plays no clips.
    static std::optional<std::string> MissingTrigger(std::string_view field, const std::string& name,
                                                     const AnimatorController* controller);
    /// What would go wrong in play with one of a boss's attack rows beyond its reach, which each body measures its
    /// own way, as the field in the row and the fault.
    static std::optional<std::string> RowProblem(const BossAttackConfig& row, const FigureModel& figure,
                                                 std::string_view figureName);
    /// What is wrong with a sound's name, when it names one that is not loaded.
    std::optional<std::string> MissingSound(std::string_view field, const std::string& name) const;
    /// What would go wrong in play with an active special record on this host, as the field in the record and
    /// the fault.
    std::optional<std::string> SpecialProblem(const Host& host, const BossSpecialAttackConfig& record) const;

private:
    std::set<std::string> _sounds;
};

} // namespace ostras
