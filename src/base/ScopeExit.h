#pragma once

#include <utility>

namespace ostras {

/// Runs a function when the scope ends, however it ends. In a routine that includes being stopped, which makes it
/// the way to release a lock or clear a busy flag.
template <class Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : _function(std::move(function)) {}
    ~ScopeExit() { _function(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function _function;
};

} // namespace ostras
