// How a drawing is mixed into the frame: normal alpha blending, or additive (particles).
#pragma once

namespace engine {

enum class BlendMode { Normal, Additive };

}  // namespace engine
