// The C++20 coroutine library under one name: <coroutine> where the standard
// library has it, else the <experimental/coroutine> of older libraries (the
// web build's). Routines name simit::coro::handle and simit::coro::suspend_always.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace simit::coro {
template <typename Promise = void>
using handle = std::coroutine_handle<Promise>;
using std::suspend_always;
using std::suspend_never;
}  // namespace simit::coro
#else
#include <experimental/coroutine>
namespace simit::coro {
template <typename Promise = void>
using handle = std::experimental::coroutine_handle<Promise>;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace simit::coro
#endif
