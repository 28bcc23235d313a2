#include "engine/c.h"
#include "scenes/b.h"
#include "framework/missing.h"
#include <SDL2/SDL.h>
#include <vector>
