// The user texts of the plan model that more than one place shows (the plan file's own texts
// stand beside its errors in plandatei.h).
#pragma once

namespace tessera::msg {

inline constexpr const char* ObjektIDsErschoepft = "Die Objekt-IDs des Plans sind erschöpft.";
inline constexpr const char* VertretungsdatenOhnePlan = "Vertretungsdaten gehören zu einem Plan.";
// A setting of the plan's day grid, as the refusal of a damaged file names it.
inline constexpr const char* MinutenProStunde = "Minuten pro Stunde";

}  // namespace tessera::msg
