// What the stand-in records for the test hooks.
#pragma once

#include "d3d_test.h"

namespace d3d {

struct Record {
    bool logDraws = false;
    std::vector<D3DTestCreateAttempt> createAttempts;
    std::vector<D3DTestDraw> draws;
    std::vector<D3DTestText> texts;
};
extern Record record;

}  // namespace d3d
