#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Clip.h"
#include "engine/animation/FigureModel.h"

/// The figures, clips and controllers of content/, read together so that each can be checked against the others:
///
/// - `figures/NAME.json`: a figure (FigureSpec), named NAME;
/// - `clips/SKELETON/NAME.json`: a clip (ClipSpec), named "SKELETON/NAME", whose joints are those of the figure
///   SKELETON; it fits that figure and every figure built on it;
/// - `clips/controllers/NAME.json`: a controller (ControllerSpec), named NAME.
///
/// Every name one file gives another must exist: a figure's base and controller, a clip's skeleton and joints, a
/// controller's base, clips, states and parameters; and a figure's controller may only play clips that fit the
/// figure. The first fault fails the whole load with the file and the fault, for start-up to stop with.
namespace ostras {

class AnimationLibrary {
public:
    static Result<AnimationLibrary> Load(const std::filesystem::path& content);

    const FigureModel* FindFigure(std::string_view name) const;
    const Clip* FindClip(std::string_view name) const;
    const AnimatorController* FindController(std::string_view name) const;

    const std::map<std::string, std::unique_ptr<FigureModel>, std::less<>>& Figures() const { return _figures; }
    const std::map<std::string, std::unique_ptr<Clip>, std::less<>>& Clips() const { return _clips; }
    const std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>>& Controllers() const {
        return _controllers;
    }

private:
    std::map<std::string, std::unique_ptr<FigureModel>, std::less<>> _figures;
    std::map<std::string, std::unique_ptr<Clip>, std::less<>> _clips;
    std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> _controllers;
};

} // namespace ostras
