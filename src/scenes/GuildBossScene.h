#pragma once

/// A guild boss run: the hero and the week's boss in a ring of their own look, with the run's controller, its
/// overlay of timer and damage, and the result panel.
namespace ostras {

void BuildGuildBossScene();

} // namespace ostras
