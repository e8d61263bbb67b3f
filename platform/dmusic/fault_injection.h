// Failures that tests ask for, one switch per call that can fail.
#pragma once

#include "dmusic_test.h"

namespace dmusic {

bool InjectedFailure(DmusicTestStep step);

}  // namespace dmusic
