#pragma once

/// The seven groups of factors that one multiplied stat of the hero is built from: its base times what the gear,
/// the growth systems, the option lines, the runes, the attributes, the shrine and the collection each give. A
/// group whose system is not in the scene gives 1.
namespace ostras {

struct StatGroups {
    float gear = 1.0f;
    float progression = 1.0f;
    float option = 1.0f;
    float rune = 1.0f;
    float attribute = 1.0f;
    float shrine = 1.0f;
    float collection = 1.0f;

    /// All 1 but the growth group, which starts from the skill tier's bonus.
    static StatGroups New(float tierBonus) {
        StatGroups groups;
        groups.progression = 1.0f + tierBonus;
        return groups;
    }

    float Total() const { return gear * progression * option * rune * attribute * shrine * collection; }
};

} // namespace ostras
