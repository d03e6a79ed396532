/*
 * Registers the record so its points can be accessed as "levels".
 */
#include "freemode/FreemodeLevel.h"

REGISTER_RECORD(FreemodeLevel) { r.field("levels", &FreemodeLevel::levels); }
