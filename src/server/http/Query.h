#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Result.h"

/// The parameters of a request's query ("/guild/list?q=Iron%20Wall&page=2"), which the path table leaves to the
/// handler that reads them.
namespace ostras::server {

/// The first value of that parameter, percent-decoded and with "+" read as a space; none when the query does not
/// name it. A value that is no valid percent-encoding of UTF-8 text is a failure, for the handler's 400.
Result<std::optional<std::string>> QueryParameter(std::string_view target, std::string_view name);

} // namespace ostras::server
