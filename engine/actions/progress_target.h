// ProgressTarget: what ProgressTo drives. A node that shows a percentage (the progress bar widget)
// implements it next to Node; ProgressTo finds it on its target with a dynamic_cast.
#pragma once

namespace engine {

class ProgressTarget {
public:
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;

protected:
    ~ProgressTarget() = default;
};

}  // namespace engine
