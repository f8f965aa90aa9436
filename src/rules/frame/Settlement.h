#pragma once

/// The two headers of the settlement routine. A request whose outcome changes the save record carries a fresh id
/// in SETTLEMENT_HEADER; until an upload succeeds, every request names the settlements whose replies were never
/// applied in LOST_SETTLEMENTS_HEADER, ids separated by commas. The server then drops what those settlements
/// stored and refuses them should they arrive late.
namespace ostras {

inline constexpr const char* SETTLEMENT_HEADER = "Ostras-Settlement";
inline constexpr const char* LOST_SETTLEMENTS_HEADER = "Ostras-Lost-Settlements";
/// More lost ids than this in one header is a malformed request.
inline constexpr int MAX_LOST_SETTLEMENTS = 32;

} // namespace ostras
