/*
 * Makes the bumps counter and both handlers that raise it reachable by name.
 */
#include "app/testkit/ConsoleProbeEcho.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(ConsoleProbeEcho, Behaviour) {
    c.field("bumps", &ConsoleProbeEcho::bumps);
    c.handler("Bump", &ConsoleProbeEcho::Bump);
    c.handler("Echo", &ConsoleProbeEcho::Echo);
}
