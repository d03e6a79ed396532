#pragma once
// How the engine and the console report an operation that can fail on bad content or bad input:
// a Result holds the value when it worked (nothing, for Result<>), else one line saying why not.
// The caller decides whether to log the reason, wrap it in more context or pass it on.
//
//   Result<Value> parse(std::string_view text) {
//       if (text.empty()) return Failure("empty text");
//       return Value::of(...);
//   }
//   if (Result<Value> v = parse(t); !v) return Failure("argument 1: " + v.why());
//
// A Result tests as whether it worked, never as its value: a Result<bool> that holds false is true.
#include <cassert>
#include <optional>
#include <string>
#include <utility>

// The reason on its way into a Result of any type.
struct Failure {
    std::string why;
    explicit Failure(std::string reason) : why(std::move(reason)) {}
};

template <class T = void>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failure) : why_(std::move(failure.why)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Why it failed; empty when it did not.
    const std::string& why() const { return why_; }
    // The same reason, to hand on from a function that returns another type.
    Failure failure() const { return Failure(why_); }

    T& value() & {
        assert(ok());
        return *value_;
    }
    const T& value() const& {
        assert(ok());
        return *value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

private:
    std::optional<T> value_;
    std::string why_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), why_(std::move(failure.why)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& why() const { return why_; }
    Failure failure() const { return Failure(why_); }

private:
    bool failed_ = false;
    std::string why_;
};
