#pragma once

#include <string>

#include "base/Json.h"

namespace ostras {

/// A body or reply without fields: "{}".
struct EmptyBody {
    template <class Visitor>
    void JsonFields(Visitor& visitor) {
        visitor.Fields("");
    }
    template <class Visitor>
    void JsonFields(Visitor& visitor) const {
        visitor.Fields("");
    }
};

/// The body of a refusal that is no gate: what was wrong, for the log.
struct ErrorReply {
    std::string error;
    JSON_FIELDS(error)
};

} // namespace ostras
