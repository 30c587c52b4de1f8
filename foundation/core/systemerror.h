// The German text of a system error number, the one the user's messages show for a failed
// file, folder or network operation.
#pragma once

#include <string>

namespace tessera {

// "Zugriff verweigert." for EACCES; a number without its own text gets "Systemfehler <n>.".
std::string SystemErrorText(int err);

}  // namespace tessera
