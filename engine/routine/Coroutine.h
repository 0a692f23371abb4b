#pragma once

// The coroutine library types, from C++20's <coroutine>, or, where the standard library predates that header
// (libc++ 13 of the browser build's emscripten), from <experimental/coroutine>, whose types clang accepts for
// C++20 coroutines as well.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
