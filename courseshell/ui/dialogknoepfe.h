// The closing buttons of the dialogs live in foundation/ui, shared with the course planner's
// dialogs.
#pragma once

#include "foundation/ui/dialogknoepfe.h"
