#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioDevice.h"

/// The machine's sound output, through OpenAL Soft. Each clip is uploaded once, as 16-bit samples, into a buffer
/// of its own the first time it is heard; voices sound on a pool of sources, and a voice that finds the pool
/// taken stays silent. Without an output the game plays silent, after one line in the log.
namespace ostras {

class OpenAlDevice final : public AudioDevice {
public:
    /// At most this many voices sound at once.
    static constexpr int MOST_VOICES = 32;

    /// The output of that name, or the machine's default; null when there is none.
    static std::unique_ptr<OpenAlDevice> Open(const std::string& name = {});
    ~OpenAlDevice() override;

    void Sound(std::span<const Voice> voices) override;

    const std::string& Name() const;
    /// How many voices the device is sounding.
    int VoicesSounding() const;

private:
    struct Al;
    explicit OpenAlDevice(std::unique_ptr<Al> al);

    std::unique_ptr<Al> _al;
};

} // namespace ostras
