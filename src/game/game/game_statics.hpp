#pragma once
// The game's statics (instances, counters, the animation table, settings the app fills in) put back to
// the values they start the program with: between tests, and before a tool builds a fresh engine.
// The list is in game_statics.cpp; tests/layout/layout_test.py fails when a static is missing from it.

namespace jd {

void ResetGameStatics();

}  // namespace jd
