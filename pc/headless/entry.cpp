// readfile-headless: the program on the headless machine, for tests and
// screenshots.
#include <cstdio>
#include <string>

#include "pc/headless/headless.h"
#include "pc/host.h"
#include "pc/program.h"

#undef main

int main(int argc, char** argv) {
    pcReset();  // power on: text mode, before anything is logged
    HeadlessOptions options;
    std::string error;
    int status = headlessParse(argc, argv, options, error) ? headlessStart(options, error) : PC_EXIT_USAGE;
    if (status) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return status;
    }
    char* programArgs[] = {argv[0], nullptr};
    pcExit(pcProgramMain(1, programArgs));
}
