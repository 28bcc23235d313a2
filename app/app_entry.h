// The library's initialisation entry: the platform calls it once when the native side starts.
#pragma once

extern "C" void appInit();
