// The user texts of the plan model that more than one place shows (the plan file's own texts
// stand beside its errors in plandatei.h).
#pragma once

namespace tessera::msg {

inline constexpr const char* ObjektIDsErschoepft = "Die Objekt-IDs des Plans sind erschöpft.";
inline constexpr const char* VertretungsdatenOhnePlan = "Vertretungsdaten gehören zu einem Plan.";

}  // namespace tessera::msg
