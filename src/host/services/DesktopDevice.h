#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/services/Device.h"

namespace ostras {

/// The desktop the game runs on. Its id is derived from the machine's id by a keyed hash, so that it is stable
/// across reinstalls and yet tells nothing about the machine to anyone else; without a machine id, one is made at
/// random once and kept in the data folder. The clipboard is SDL's while video is up, and the game's own before.
/// Web addresses open with xdg-open, started directly and never through a shell.
class DesktopDevice final : public Device {
public:
    explicit DesktopDevice(std::filesystem::path dataFolder, std::filesystem::path machineIdFile = "/etc/machine-id");

    std::string Id() const override;
    std::string Clipboard() const override;
    void SetClipboard(std::string_view text) override;
    bool OpenUrl(std::string_view url) override;

private:
    std::filesystem::path _dataFolder;
    std::filesystem::path _machineIdFile;
    mutable std::optional<std::string> _id;
    std::string _clipboard;
};

} // namespace ostras
