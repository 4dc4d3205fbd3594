#include <cstdio>
#include <cstring>

// The command line and the window come in their own steps; until then say so.
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quorvel %s\n", QUORVEL_VERSION);
            return 0;
        }
    }
    std::fprintf(stderr, "quorvel: not built yet\n");
    return 2;
}
