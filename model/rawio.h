// The raw fields now live with the filer; kept so that existing includes still work.
#pragma once

#include "foundation/io/rawio.h"
