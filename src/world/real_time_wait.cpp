#include "world/real_time_wait.h"

namespace zv {

Sequence MyCoroutine::WaitForRealSeconds(float time) {
    // The engine's real-time wait counts from this first step and ignores the time scale.
    co_await wait_real_seconds(time);
}

}  // namespace zv
