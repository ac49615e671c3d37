#pragma once
// Moved to the client fixtures, where the benchmarks reach it too.
#include "tests/fixtures/client/BattleJoin.h"
