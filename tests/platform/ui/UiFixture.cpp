/*
 * Registers the UI tests' probe so wiring can name its handler.
 */
#include "UiFixture.h"

REGISTER_CLASS(UiProbe, Behaviour) { c.handler("Say", &UiProbe::Say); }
