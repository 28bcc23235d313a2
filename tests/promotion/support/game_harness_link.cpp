// The screen tests here use the framework's headless harness; its source is compiled into this
// program too (only when the framework is part of the build).
#if __has_include("framework/load_ad.h")
#include "framework/support/game_harness.cpp"
#endif
