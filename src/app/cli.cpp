// quindle-cli: the headless companion of the desktop program.

#include "Uversion.h"

#include <cstdio>
#include <cstring>

namespace {
void usage(std::FILE* out)
{
    std::fprintf(out,
                 "usage: quindle-cli COMMAND [options]\n"
                 "\n"
                 "  --version    print the program version\n"
                 "  --help       print this text\n");
}
}  // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--version") == 0) {
        std::printf("%s\n", kProgramVersion);
        return 0;
    }
    if (std::strcmp(command, "--help") == 0) {
        usage(stdout);
        return 0;
    }
    std::fprintf(stderr, "quindle-cli: unknown command \"%s\"\n", command);
    usage(stderr);
    return 2;
}
