// A wait in real seconds for timed sequences: unaffected by the time scale.
#pragma once

#include "platform/sequence.h"

namespace zv {

class MyCoroutine {
public:
    // A sequence that ends once `time` seconds of real time have passed since its first step.
    static Sequence WaitForRealSeconds(float time);
};

}  // namespace zv
