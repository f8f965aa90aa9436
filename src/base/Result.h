#pragma once

#include <optional>
#include <string>
#include <utility>

namespace ostras {

/// Why something has no result, in words fit for a log line.
struct Failure {
    std::string error;
};

/// A value, or the reason there is none: what a parse, a request or a reply hands back. Test it before use;
/// reading the value of a failure is a programming error. A failure reads as false even when its reason is empty.
template <class T>
class [[nodiscard]] Result {
public:
    /// Empty when there is a value.
    std::string error;

    Result(T value) : _value(std::move(value)) {}
    Result(Failure failure) : error(std::move(failure.error)) {}

    explicit operator bool() const { return _value.has_value(); }
    bool Ok() const { return _value.has_value(); }

    T& operator*() & { return *_value; }
    const T& operator*() const& { return *_value; }
    T&& operator*() && { return *std::move(_value); }
    T* operator->() { return &*_value; }
    const T* operator->() const { return &*_value; }

    T ValueOr(T fallback) const& { return _value ? *_value : std::move(fallback); }

private:
    std::optional<T> _value;
};

} // namespace ostras
