// Plan files of the maker's earlier planning program: a binary stream of a header, the plan
// elements and eight master-data collections, read straight into a new plan. Every count,
// length and index is checked against the file and its lists before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessera {
class Plan;
}

namespace tessera::coverdesk {

inline constexpr const char* PlnFehler = "Kann LATTICE-Datei \"%s\" nicht öffnen!";

// Reads the file into the plan, which the caller has just made empty. Raises EFremdDatei
// with PlnFehler for a file that cannot be read whole; the plan is then to be thrown away.
void ConvertPlnFile(Plan& plan, const std::string& fileName);
// The same over bytes already read (the name is for the message).
void ConvertPlnBytes(Plan& plan, std::string_view bytes, const std::string& fileName);

}  // namespace tessera::coverdesk
