// The matrix cases that the Windows build's D3DX 8 must answer as the Linux
// build's does: each case names the floats it produces.
#pragma once

#include <string>
#include <vector>

struct MathResult {
    std::string name;
    std::vector<float> values;
};

// Every case, computed with this build's D3DX 8.
std::vector<MathResult> RunMathCases();
