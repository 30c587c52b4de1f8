// The installation's print formats and screen layouts, loaded at the start of both planners.
#pragma once

namespace tessera {

class TOptLokal;

// Each file that cannot be read is named in a message; the program goes on without it.
void LoadFormatDateien(TOptLokal& optionen);

}  // namespace tessera
