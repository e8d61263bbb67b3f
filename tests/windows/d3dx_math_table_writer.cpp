// Writes this build's results of the matrix cases, one case a line: its name,
// then each float exactly, in hexadecimal (%a).
#include <cstdio>

#include "d3dx_math_cases.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <table file>\n", argv[0]);
        return 2;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    for (const MathResult& r : RunMathCases()) {
        std::fprintf(out, "%s", r.name.c_str());
        for (float v : r.values) std::fprintf(out, " %a", (double)v);
        std::fprintf(out, "\n");
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
