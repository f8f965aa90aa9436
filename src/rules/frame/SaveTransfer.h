#pragma once

#include <string>

#include "base/Json.h"

/// How the save record travels: up as an object inside the body of POST "/player/save", down as a JSON text inside
/// a string of the reply of GET "/player/load".
namespace ostras {

/// The body of POST "/player/save". The client sends its record; the server reads it as a json::Value, so that
/// no number it does not look at passes through a double.
template <class Record>
struct SaveUploadRequest {
    Record saveData;
    /// New for every attempt, so that it tells nothing about retries.
    std::string requestId;
    std::string deviceId;
    /// From the login of this session.
    std::string sessionToken;
    JSON_FIELDS(saveData, requestId, deviceId, sessionToken)
};

/// The reply of GET "/player/load": the stored record as text, "{}" for a player who has none.
struct ServerSaveResponse {
    std::string saveData;
    JSON_FIELDS(saveData)
};

} // namespace ostras
