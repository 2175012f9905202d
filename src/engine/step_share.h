// One step's share of a scene build, counted in objects' worth of work (building an object, or
// reading its length of text): what goes in this step and what waits for the next. Work that
// does not fit waits, unless the step has done nothing yet (every step gets something done).
#pragma once

#include <algorithm>
#include <cstddef>

namespace zv {

class StepShare {
public:
    explicit StepShare(std::size_t objects) : objects_(objects) {}

    bool fresh() const { return spent_ == 0; }
    bool full() const { return spent_ >= objects_; }
    // Whether work costing `cost` goes in this step.
    bool fits(std::size_t cost) const { return fresh() || spent_ + cost <= objects_; }
    // Work this large goes in a step of its own: an entry whose text alone is worth a quarter
    // of the share (the land's map) costs far more to build than to read.
    bool wants_own_step(std::size_t cost) const { return cost >= objects_ / 4; }

    void spend(std::size_t cost) { spent_ += cost; }
    void fill() { spent_ = std::max(spent_, objects_); }

private:
    std::size_t objects_;
    std::size_t spent_ = 0;
};

}  // namespace zv
