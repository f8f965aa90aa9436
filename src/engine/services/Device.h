#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What the game asks of the device it runs on: an id that stays the same between launches (the server knows the
/// player's device by it), the game's version (the server turns away one that is too old), the clipboard (the
/// player's code is copied from the settings panel), and the browser (the store page of an update). Only http and
/// https addresses are opened, whatever a reply says.
namespace ostras {

/// The version of this build, dotted numbers as the project declares it.
std::string_view BuildVersion();

/// True for an absolute http or https address with a host and nothing that could be read as a second argument:
/// no spaces and no control characters.
bool IsWebAddress(std::string_view url);

class Device {
public:
    virtual ~Device() = default;

    /// The same on every launch on this device, and no other program's id.
    virtual std::string Id() const = 0;
    virtual std::string Version() const { return std::string(BuildVersion()); }

    virtual std::string Clipboard() const = 0;
    virtual void SetClipboard(std::string_view text) = 0;

    /// Opens `url` in the player's browser. A refused address logs a warning and gives false.
    virtual bool OpenUrl(std::string_view url) = 0;
};

/// The device of tests and play scripts: a fixed id and version, a clipboard of its own, and a list of the
/// addresses it would have opened.
class FixedDevice final : public Device {
public:
    static constexpr std::string_view ID = "00000000-0000-4000-8000-0000000000d1";

    explicit FixedDevice(std::string id = std::string(ID), std::string version = std::string(BuildVersion()))
        : _id(std::move(id)), _version(std::move(version)) {}

    std::string Id() const override { return _id; }
    std::string Version() const override { return _version; }
    std::string Clipboard() const override { return _clipboard; }
    void SetClipboard(std::string_view text) override { _clipboard = text; }
    bool OpenUrl(std::string_view url) override;

    const std::vector<std::string>& Opened() const { return _opened; }

private:
    std::string _id;
    std::string _version;
    std::string _clipboard;
    std::vector<std::string> _opened;
};

} // namespace ostras
