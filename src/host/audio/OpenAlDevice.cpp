/*
 * Keeps an OpenAL device in step with a list of wanted voices: a call to Sound stops those no
 * longer listed, starts the new ones and passes on changes of gain and pitch. Sources come from a
 * pool that grows up to MOST_VOICES and are reused, while a clip's samples are uploaded once and
 * kept until the device closes. A voice that cannot start is not recorded, so the next call tries
 * it again. Open makes the context current, and the later OpenAL calls depend on that.
 */
#include "host/audio/OpenAlDevice.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "base/Log.h"

namespace ostras {

// The OpenAL state behind the device. Between calls, each source in the pool is either idle or
// held by exactly one voice.
struct OpenAlDevice::Al {
    // Holding the clip keeps it alive, so its address, which is the key in the buffer map, cannot
    // pass to another clip.
    struct Buffer {
        std::shared_ptr<const AudioClip> clip;
        ALuint name;
    };
    // Gain and pitch are the values last sent to the source, kept so that unchanged ones are not
    // sent again.
    struct Sounding {
        ALuint source;
        float gain;
        float pitch;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    std::vector<ALuint> sources;
    std::vector<ALuint> idle;
    std::map<uint64_t, Sounding> voices;
    std::map<const AudioClip*, Buffer> buffers;
    bool warned = false;

    // Speaks once per device; later refusals are silent, since a refused clip may be tried again
    // on each call.
    void Warn(std::string_view what) {
        if (warned) return;
        warned = true;
        log::Warning("[Audio] The sound device refused {}: some sounds stay silent", what);
    }

    /// The clip's buffer, uploaded now if it never was; 0 when the device refuses it.
    ALuint BufferOf(const std::shared_ptr<const AudioClip>& clip) {
        if (auto found = buffers.find(clip.get()); found != buffers.end()) return found->second.name;
        std::span<const float> samples = clip->Samples();
        std::vector<int16_t> pcm(samples.size());
        std::ranges::transform(samples, pcm.begin(), [](float sample) {
            // The clamp keeps the product inside 16 bits: 1.0 becomes 32767, -1.0 becomes -32767,
            // and a sample of 1.5 is held at 32767 instead of overflowing.
            return static_cast<int16_t>(std::lrint(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        });
        // Reading the error also clears it, so the check below sees only failures of this upload.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            // When the upload fails after the name was made, the buffer has to be given back or it
            // would stay allocated.
            if (alIsBuffer(buffer)) alDeleteBuffers(1, &buffer);
            Warn(fmt::format("the clip \"{}\"", clip->Name()));
            return 0;
        }
        buffers.emplace(clip.get(), Buffer{clip, buffer});
        return buffer;
    }

    /// A free source from the pool, made when the pool is not full yet; 0 when every one is taken.
    ALuint TakeSource() {
        if (!idle.empty()) {
            ALuint source = idle.back();
            idle.pop_back();
            return source;
        }
        if (static_cast<int>(sources.size()) >= MOST_VOICES) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        // The device may offer fewer sources than the pool's limit; the voice then waits for a
        // later call.
        if (alGetError() != AL_NO_ERROR) return 0;
        // Every sound of the game is heard from where the listener stands.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        // A relative source at the origin with no rolloff sits at the listener, without panning or
        // fading over distance.
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
        sources.push_back(source);
        return source;
    }

    void Release(ALuint source) {
        // Stopped first, because OpenAL refuses to change the buffer of a playing source.
        // Detaching it leaves the idle source holding no clip data.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        idle.push_back(source);
    }

    void Start(const Voice& voice) {
        const std::shared_ptr<const AudioClip>& clip = voice.clip;
        if (!clip || !clip->IsReady() || clip->Samples().empty()) return;
        const double length = static_cast<double>(clip->Samples().size()) / clip->SampleRate();
        double offset = voice.position;
        // A loop joined late is wrapped into the clip: position 5 in a 2-second loop starts at 1.
        // A single play already past its end is not started.
        if (voice.loop) offset = std::fmod(offset, length);
        if (offset >= length) return;
        const ALuint buffer = BufferOf(clip);
        // The buffer is settled before a source is taken, so a refused clip does not use up a
        // place in the pool.
        if (buffer == 0) return;
        const ALuint source = TakeSource();
        if (source == 0) return;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, voice.gain);
        alSourcef(source, AL_PITCH, voice.pitch);
        alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
        alSourcePlay(source);
        voices.emplace(voice.id, Sounding{source, voice.gain, voice.pitch});
    }
};

OpenAlDevice::OpenAlDevice(std::unique_ptr<Al> al) : _al(std::move(al)) {}

// An empty name asks for the system's default device. Returns null when none can be opened, and
// the caller must be ready to run without sound.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(const std::string& name) {
    auto al = std::make_unique<Al>();
    al->device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (al->device) {
        al->context = alcCreateContext(al->device, nullptr);
        // A device without a usable context is undone here, context first, and its pointer cleared
        // so that both kinds of failure end in the one check below.
        if (!al->context || !alcMakeContextCurrent(al->context)) {
            if (al->context) alcDestroyContext(al->context);
            alcCloseDevice(al->device);
            al->device = nullptr;
        }
    }
    if (!al->device) {
        log::Info("[Audio] No sound device{}: the game plays silent",
                  name.empty() ? std::string() : fmt::format(" \"{}\"", name));
        return nullptr;
    }
    const ALCchar* opened = alcGetString(al->device, ALC_DEVICE_SPECIFIER);
    al->name = opened ? opened : name;
    log::Info("[Audio] Sounding through \"{}\"", al->name);
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(std::move(al)));
}

// The order matters: sources go before buffers, since OpenAL does not delete a buffer still
// attached to a source, and the context is released before it is destroyed and its device closed.
OpenAlDevice::~OpenAlDevice() {
    for (ALuint source : _al->sources) alSourceStop(source);
    if (!_al->sources.empty()) alDeleteSources(static_cast<ALsizei>(_al->sources.size()), _al->sources.data());
    for (const auto& [clip, buffer] : _al->buffers) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_al->context);
    alcCloseDevice(_al->device);
}

void OpenAlDevice::Sound(std::span<const Voice> voices) {
    std::set<uint64_t> wanted;
    for (const Voice& voice : voices) wanted.insert(voice.id);
    // Dropped voices give back their sources before new ones start, so a full pool can still swap
    // one sound for another in a single call.
    for (auto sounding = _al->voices.begin(); sounding != _al->voices.end();) {
        if (wanted.contains(sounding->first)) {
            ++sounding;
            continue;
        }
        _al->Release(sounding->second.source);
        sounding = _al->voices.erase(sounding);
    }
    for (const Voice& voice : voices) {
        // A known voice is not restarted, even when its source has played to the end, and its
        // position is read only at the start.
        auto found = _al->voices.find(voice.id);
        if (found == _al->voices.end()) {
            _al->Start(voice);
            continue;
        }
        Al::Sounding& sounding = found->second;
        // The assignment inside the call records the value as it is sent.
        if (sounding.gain != voice.gain) alSourcef(sounding.source, AL_GAIN, sounding.gain = voice.gain);
        if (sounding.pitch != voice.pitch) alSourcef(sounding.source, AL_PITCH, sounding.pitch = voice.pitch);
    }
}

const std::string& OpenAlDevice::Name() const {
    return _al->name;
}

// Asks the device instead of counting entries: a single play that has finished stays in the map
// while it is listed, but is not counted here.
int OpenAlDevice::VoicesSounding() const {
    int sounding = 0;
    for (const auto& [id, voice] : _al->voices) {
        ALint state = AL_STOPPED;
        alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) ++sounding;
    }
    return sounding;
}

} // namespace ostras
