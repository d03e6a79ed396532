#include <cstdio>

#include "platform/core/Engine.h"

int main() {
    Engine engine;
    std::puts("Curbside headless: running 180 empty frames");
    engine.runFrames(180);
    return 0;
}
