// The one place that reaches the coroutine support of the standard library, so that a
// toolchain that has only <experimental/coroutine> needs a change here alone.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace zv::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace zv::co
#else
#include <experimental/coroutine>
namespace zv::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace zv::co
#endif
