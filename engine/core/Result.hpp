// Outcome of reading outside input (files, settings, fonts): a value, or a message saying what was
// wrong. Bad input never throws out of the engine; callers test the result and show the message.
#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// A failure without a value. Converts to any Result<T>.
struct Failure {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Failure failure) : state_(std::move(failure)) {}

    [[nodiscard]] bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Asking for the value of a failure is a programmer error (asserted; throws in release).
    [[nodiscard]] const T& value() const& {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] T& value() & {
        assert(ok());
        return std::get<0>(state_);
    }
    [[nodiscard]] T&& value() && {
        assert(ok());
        return std::get<0>(std::move(state_));
    }
    const T* operator->() const { return &value(); }
    const T& operator*() const& { return value(); }

    // Empty for a success.
    [[nodiscard]] const std::string& error() const {
        static const std::string none;
        return ok() ? none : std::get<1>(state_).message;
    }

private:
    std::variant<T, Failure> state_;
};

// Success or a message, for operations that hand back nothing else.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : message_(std::move(failure.message)), ok_(false) {}

    [[nodiscard]] bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    [[nodiscard]] const std::string& error() const { return message_; }

private:
    std::string message_;
    bool ok_ = true;
};

} // namespace engine
