// Timetables of the DOS edition of Untis: the fixed-column text (OEM code page, columns
// counted from 1) becomes a plan transfer file, which the transfer import reads into a plan.
// The converter never touches a plan itself.
#pragma once

#include <string>
#include <vector>

namespace tessera {
class Plan;
}

namespace tessera::coverdesk {

// The transfer records (UTF-8, fields by the transfer file's quoting rule) of the file's
// lines, each already taken from the OEM code page. Raises EConvertError for a number field
// that is not an integer, and for a text without any Untis line.
std::vector<std::string> UntisZuTransfer(const std::vector<std::string>& zeilen);

// Writes the transfer file of the Untis file into a new private temporary file and returns
// its name in `tempDatei`; false on any failure, and then no temporary file is left.
bool ConvertUntisFile(const std::string& fileName, std::string& tempDatei);

// Converts and imports into the plan (master data, events, blocks and locks); the temporary
// file is removed on every path. False when the file cannot be converted; a file refused for
// its size, its line lengths or what its lessons would become, and an import refused, raise
// EFremdDatei with the message, which names and describes the Untis file.
bool ImportUntisDatei(Plan& plan, const std::string& fileName);

}  // namespace tessera::coverdesk
