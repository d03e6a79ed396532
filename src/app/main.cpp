// The curbside executable: reads the command line and runs the headless host.
#include <iostream>

#include "app/CommandLine.h"
#include "app/HeadlessHost.h"

int main(int argc, char** argv) {
    HostOptions options;
    int code = CommandLine::parse(argc, argv, options, std::cout, std::cerr);
    if (code >= 0) return code;
    return HeadlessHost(std::move(options)).run();
}
