// The matrices and projections of the Windows build equal the Linux build's:
// both run the same cases, and the Linux build left its results in a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "d3dx_math_cases.h"

namespace {

std::map<std::string, std::vector<float>> ReadLinuxTable(const char* path) {
    std::map<std::string, std::vector<float>> table;
    FILE* in = std::fopen(path, "r");
    if (!in) return table;
    char line[4096];
    while (std::fgets(line, sizeof line, in)) {
        char* rest = line;
        std::string name = std::strtok(rest, " \n");
        std::vector<float> values;
        for (char* word = std::strtok(nullptr, " \n"); word; word = std::strtok(nullptr, " \n"))
            values.push_back((float)std::strtod(word, nullptr));
        table[name] = values;
    }
    std::fclose(in);
    return table;
}

// The largest magnitude among a case's values (at least 1): the scale of
// the rounding its sums of products carry.
float ScaleOf(const std::vector<float>& values) {
    float scale = 1.0f;
    for (float v : values) scale = std::max(scale, std::fabs(v));
    return scale;
}

TEST(D3DXMathOnWindows, EqualsTheLinuxBuild) {
    const char* path = std::getenv("TIDEMARK_LINUX_MATH_TABLE");
    ASSERT_NE(path, nullptr) << "TIDEMARK_LINUX_MATH_TABLE is not set";
    const auto linuxTable = ReadLinuxTable(path);
    ASSERT_FALSE(linuxTable.empty()) << "no Linux table at " << path;
    const auto here = RunMathCases();
    EXPECT_EQ(here.size(), linuxTable.size());
    int exact = 0, total = 0;
    for (const MathResult& r : here) {
        auto found = linuxTable.find(r.name);
        ASSERT_NE(found, linuxTable.end()) << r.name << " is not in the Linux table";
        ASSERT_EQ(found->second.size(), r.values.size()) << r.name;
        for (size_t i = 0; i < r.values.size(); ++i) {
            ++total;
            const float mine = r.values[i], theirs = found->second[i];
            exact += std::memcmp(&mine, &theirs, 4) == 0;
            // The same code rounds alike; only the C libraries' sine and
            // cosine may differ in their last bit, which a product carries on.
            EXPECT_NEAR(mine, theirs, 4 * FLT_EPSILON * ScaleOf(found->second))
                << r.name << "[" << i << "]: " << mine << " here, " << theirs << " on Linux";
        }
    }
    std::printf("%d of %d values equal to the bit\n", exact, total);
}

}  // namespace
