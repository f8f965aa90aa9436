#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundDescription.h"

/// The game's sounds and music by name, from the files of content/sounds/ (each a `SoundFile`: "sounds" and
/// "music", by name). Reading them is quick and gives every clip at once, with its length; the samples are made
/// by one thread of the library's own, off the start-up path, the short sounds first and the music after. The
/// engine stops that thread and forgets the clips at shutdown.
namespace ostras {

class Object;

class Sounds {
public:
    /// Reads every .json file of `content`/sounds, in name order, and starts synthesising. A failure names the
    /// file and the place in it. A name is used once across all files, sounds and music together.
    static Result<int> Load(const std::filesystem::path& content);
    /// Reads one file's text, checking each description as Load does.
    static Result<SoundFile> Parse(std::string_view text);

    /// Adds (or replaces) a clip described in code, synthesised in its turn.
    static std::shared_ptr<const AudioClip> Add(std::string name, SoundDescription sound);
    static std::shared_ptr<const AudioClip> Add(std::string name, MusicScore score);
    /// Null, with an error in the log, for an unknown name.
    static std::shared_ptr<const AudioClip> Find(std::string_view name);
    /// As Find, but null with nothing logged while no sound is loaded at all (a test that builds without them).
    static std::shared_ptr<const AudioClip> FindIfLoaded(std::string_view name);
    static std::vector<std::string> Names();
    /// Plays a sound by name over whatever the object's own source plays; nothing for an empty name or an object
    /// without a source.
    static void PlayFrom(const Object& object, std::string_view name, float volumeScale = 1.0f);

    /// Whether every clip so far has its samples.
    static bool IsSynthesised();
    /// Waits until it has; for tests, tools and a loading screen.
    static void WaitUntilSynthesised();
};

} // namespace ostras
