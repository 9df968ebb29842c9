#pragma once
// A state directory of its own for runs that must share one (a run and its resume).

#include "testing/temporary_directory.h"

namespace zq::e2e {

using StateDirectory = testing::TemporaryDirectory;

}  // namespace zq::e2e
