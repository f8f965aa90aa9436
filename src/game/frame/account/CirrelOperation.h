#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "rules/frame/SignIn.h"

namespace ostras {

/// One error of a failed operation of the sign-in service: the service's own, with its kind, or the platform's (a
/// refusal the service gave no kind to), without one.
struct CirrelError {
    std::optional<AuthErrorKind> kind;
    std::string message;
};

/// An operation of the sign-in service on its way. Copies share it; it completes once, with a value or with its
/// errors (the outermost first), and always on a later frame than it began, as the service's answers come.
template <class T>
class CirrelOperation {
public:
    bool IsCompleted() const { return _state->completed; }
    bool IsFaulted() const { return _state->completed && !_state->value; }
    /// Only once completed without a fault.
    const T& Value() const { return *_state->value; }
    const std::vector<CirrelError>& Errors() const { return _state->errors; }

    /// For the service.
    void Complete(T value) {
        if (_state->completed) return;
        _state->value = std::move(value);
        _state->completed = true;
    }
    void Fault(std::vector<CirrelError> errors) {
        if (_state->completed) return;
        _state->errors = std::move(errors);
        _state->completed = true;
    }

private:
    struct State {
        bool completed = false;
        std::optional<T> value;
        std::vector<CirrelError> errors;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

/// An operation that ends with nothing but its success.
using CirrelAction = CirrelOperation<std::monostate>;

} // namespace ostras
