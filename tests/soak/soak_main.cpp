// gtest's main, with the soak's own arguments read first.
#include <gtest/gtest.h>

#include "soak_settings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ReadSoakArguments(argc, argv);
    return RUN_ALL_TESTS();
}
