#pragma once
// A second test-scene behaviour for the console's tests: it shares the handler name Bump with
// ConsoleProbe, so a call on an object carrying both must name the component.
#include "platform/core/Behaviour.h"

class ConsoleProbeEcho : public Behaviour {
public:
    int bumps = 0;
    void Bump() { ++bumps; }
    void Echo() { ++bumps; }
};
