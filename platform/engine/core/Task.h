#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/core/Routine.h"

namespace Quornix::Engine {

template <class T>
class Task;

namespace RoutineDetail {
template <class T>
struct TaskReturn {
    std::optional<T>* out = nullptr;  // the awaiter's slot, set before the task starts
    void return_value(T value) {
        if (out) *out = std::move(value);
    }
};
template <>
struct TaskReturn<void> {
    void return_void() {}
};
}  // namespace RoutineDetail

// A routine that gives its caller a value: `T value = co_await SomeTask();` inside a routine or
// another task. Like a nested routine it runs nothing until awaited, then runs on the caller's host from
// its first step at once, and stops with it; an exception that escapes it is rethrown at the co_await.
// Bind the value before testing it: GCC 12 miscompiles a co_await inside an if condition.
template <class T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : RoutinePromiseBase, RoutineDetail::TaskReturn<T> {
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Task() {
        if (handle) handle.destroy();
    }
    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    struct Awaiter {
        Handle child;
        RoutinePromiseBase* outer = nullptr;
        [[no_unique_address]] std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value{};

        bool await_ready() const noexcept { return !child; }
        template <RoutinePromise P>
        bool await_suspend(std::coroutine_handle<P> h) {
            outer = &h.promise();
            if constexpr (!std::is_void_v<T>) child.promise().out = &value;
            return RoutineDetail::AwaitChild(*outer, RoutineFrame::Of(std::exchange(child, {})));
        }
        T await_resume() {
            if (outer) RoutineDetail::RethrowChildError(*outer);
            if constexpr (!std::is_void_v<T>) {
                if (!value) throw std::logic_error("An empty task was awaited");
                return std::move(*value);
            }
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    Handle handle;
};

namespace RoutineDetail {
// What WhenAll gives for each part: a task's value, nothing (std::monostate) for a routine or Task<>.
template <class Part>
struct PartOf;
template <>
struct PartOf<Routine> {
    using Result = std::monostate;
    static RoutineFrame Start(Routine& part, std::optional<Result>& slot) {
        slot.emplace();
        return RoutineFrame::Of(part.Release());
    }
};
template <class T>
struct PartOf<Task<T>> {
    using Result = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    static RoutineFrame Start(Task<T>& part, std::optional<Result>& slot) {
        auto handle = part.Release();
        if constexpr (std::is_void_v<T>)
            slot.emplace();
        else if (handle)
            handle.promise().out = &slot;
        return RoutineFrame::Of(handle);
    }
};

template <class... Parts>
class AllOf {
public:
    using Results = std::tuple<typename PartOf<Parts>::Result...>;

    explicit AllOf(Parts... parts) : parts(std::move(parts)...) {}

    bool await_ready() const noexcept { return sizeof...(Parts) == 0; }
    template <RoutinePromise P>
    bool await_suspend(std::coroutine_handle<P> h) {
        join = std::make_shared<Join>();
        std::vector<RoutineFrame> frames;
        frames.reserve(sizeof...(Parts));
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (frames.push_back(PartOf<Parts>::Start(std::get<I>(parts), std::get<I>(join->slots))), ...);
        }
        (std::index_sequence_for<Parts...>{});
        return AwaitAll(h.promise(), join, std::move(frames));
    }
    Results await_resume() {
        if (!join) return Results{};
        if (join->error) std::rethrow_exception(join->error);
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return Results(Take(std::get<I>(join->slots))...);
        }
        (std::index_sequence_for<Parts...>{});
    }

private:
    struct Join : RoutineJoin {
        std::tuple<std::optional<typename PartOf<Parts>::Result>...> slots;
    };
    template <class R>
    static R Take(std::optional<R>& slot) {
        if (!slot) throw std::logic_error("An empty task was awaited");
        return std::move(*slot);
    }

    std::tuple<Parts...> parts;
    std::shared_ptr<Join> join;
};
}  // namespace RoutineDetail

// Runs routines and tasks side by side on the caller's host and resumes the caller once all have ended,
// in the pass in which the last one ends; each starts at once, in the order given. Gives the values in
// that order (std::monostate for a routine or Task<>). The first exception that escapes a part stops
// the others and is rethrown at the co_await. The parts stop with the caller.
template <class... Parts>
RoutineDetail::AllOf<std::remove_cvref_t<Parts>...> WhenAll(Parts&&... parts) {
    return RoutineDetail::AllOf<std::remove_cvref_t<Parts>...>(std::forward<Parts>(parts)...);
}

}  // namespace Quornix::Engine
