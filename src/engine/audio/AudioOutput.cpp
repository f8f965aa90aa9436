/*
 * Owns the one sound device and, in the Draw phase of each frame, passes it the voices AudioSource
 * collects.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"

namespace ostras {
namespace {

std::unique_ptr<AudioDevice>& TheDevice() {
    static std::unique_ptr<AudioDevice> device;
    return device;
}

} // namespace

void AudioOutput::Launch(std::unique_ptr<AudioDevice> device) {
    TheDevice() = std::move(device);
    Engine::AtShutdown([] { TheDevice().reset(); });
    if (!TheDevice()) return;
    Engine::AddHook(FramePhase::Draw, [] {
        // Looked up anew each frame, since the shutdown callback may have emptied the pointer.
        if (auto& device = TheDevice()) device->Sound(Voices());
    });
}

bool AudioOutput::HasDevice() {
    return TheDevice() != nullptr;
}

std::vector<AudioDevice::Voice> AudioOutput::Voices() {
    return AudioSource::VoicesNow();
}

} // namespace ostras
