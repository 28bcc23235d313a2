// The framework tests' headless harness, built into this test program too.
#include "framework/support/game_harness.cpp"
