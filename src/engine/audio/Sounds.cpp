/*
 * Loads the sound files, keeps a clip under each name and has the samples made on a background
 * thread. Load reads and checks every file before it adds a clip; Add then goes through Queue,
 * which makes a clip of known length, pushes its job and stores it, so Find can return it before
 * its samples exist. The thread takes jobs in the order pushed and fills their clips. The mutex
 * guards the queue's state, not the map of clips. At shutdown the thread ends before the clips are
 * let go.
 */
#include "engine/audio/Sounds.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/ContentJson.h"
#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synthesiser.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace ostras {
namespace {

using Making = std::function<std::vector<float>(const std::atomic<bool>& cancel)>;

/// One thread that makes samples, in the order asked.
class SynthesisQueue {
public:
    ~SynthesisQueue() { Stop(); }

    void Push(std::shared_ptr<AudioClip> clip, Making making) {
        std::lock_guard lock(_mutex);
        _jobs.push_back({std::move(clip), std::move(making)});
        // The thread starts with the first job, and again with the first after a Stop. It cannot
        // take the job before this lock is released.
        if (!_thread.joinable()) {
            _cancel = false;
            _thread = std::thread([this] { Run(); });
        }
        _changed.notify_all();
    }

    bool IsIdle() {
        std::lock_guard lock(_mutex);
        return _jobs.empty() && !_busy;
    }

    void WaitUntilIdle() {
        std::unique_lock lock(_mutex);
        // Stopping also ends the wait, so a waiter is not left behind when Stop drops the jobs.
        _changed.wait(lock, [this] { return (_jobs.empty() && !_busy) || _stopping; });
    }

    /// Drops what waits, cuts short what is being made, and ends the thread.
    void Stop() {
        {
            std::lock_guard lock(_mutex);
            _jobs.clear();
            // `_stopping` ends the loop between jobs; `_cancel` reaches into the job being made,
            // which runs without the lock.
            _stopping = true;
            _cancel = true;
            _changed.notify_all();
        }
        // Joined with the mutex free, because Run has to take it again before it can return.
        if (_thread.joinable()) _thread.join();
        std::lock_guard lock(_mutex);
        // Cleared only after the join, or the thread could miss it and wait on. `_cancel` stays
        // set until Push starts a new thread.
        _stopping = false;
        _busy = false;
    }

private:
    struct Job {
        std::shared_ptr<AudioClip> clip;
        Making making;
    };

    void Run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _changed.wait(lock, [this] { return !_jobs.empty() || _stopping; });
            if (_stopping) return;
            Job job = std::move(_jobs.front());
            _jobs.pop_front();
            // The job has left the deque but is not done; without this flag IsIdle would report
            // true while it is being made.
            _busy = true;
            // Samples are made unlocked, so Push and IsIdle do not wait for a whole piece of
            // music.
            lock.unlock();
            std::vector<float> samples = job.making(_cancel);
            // Samples cut short are thrown away, and the clip stays not ready.
            if (!_cancel) job.clip->SetSamples(std::move(samples));
            lock.lock();
            _busy = false;
            _changed.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::atomic<bool> _cancel = false;
    std::thread _thread;
};

struct SoundLibrary {
    // `std::less<>` lets Find look up a string_view without building a string.
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    SynthesisQueue queue;
    bool resetRegistered = false;
};

SoundLibrary& TheSounds() {
    static SoundLibrary library;
    if (!library.resetRegistered) {
        library.resetRegistered = true;
        Engine::AtShutdown([] {
            SoundLibrary& sounds = TheSounds();
            sounds.queue.Stop();
            sounds.clips.clear();
            // Cleared last: while it is true, the TheSounds call in this callback does not
            // register another one. The next use after shutdown does.
            sounds.resetRegistered = false;
        });
    }
    return library;
}

std::optional<std::string> ReadSoundFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

template <class Description>
std::shared_ptr<const AudioClip> Queue(std::string name, Description description) {
    // The name is copied here, as it is still needed as the key below. The length comes from the
    // description alone, so the clip can be timed before it is made.
    auto clip = std::make_shared<AudioClip>(name, LengthOf(description), SAMPLE_RATE);
    SoundLibrary& sounds = TheSounds();
    sounds.queue.Push(clip, [description = std::move(description)](const std::atomic<bool>& cancel) {
        // Only a score gets the cancel flag. A sound is made to its end even when Stop is waiting,
        // and then dropped.
        if constexpr (std::is_same_v<Description, MusicScore>) {
            return Synthesise(description, &cancel);
        } else {
            return Synthesise(description);
        }
    });
    // A later clip of the same name takes the place of the earlier one; whoever holds the old clip
    // keeps it.
    sounds.clips.insert_or_assign(std::move(name), clip);
    return clip;
}

} // namespace

Result<SoundFile> Sounds::Parse(std::string_view text) {
    auto file = json::ReadContent<SoundFile>(text);
    if (!file) return file;
    // Faults are looked for here because a job returns nothing but samples and has no way to
    // report one. The message starts with the path of the entry, as "sounds.tap.".
    for (const auto& [name, sound] : file->sounds)
        if (auto problem = FindProblem(sound)) return Failure{fmt::format("sounds.{}.{}", name, *problem)};
    for (const auto& [name, score] : file->music)
        if (auto problem = FindProblem(score)) return Failure{fmt::format("music.{}.{}", name, *problem)};
    return file;
}

Result<int> Sounds::Load(const std::filesystem::path& content) {
    const std::filesystem::path folder = content / "sounds";
    std::error_code error;
    std::vector<std::filesystem::path> paths;
    // If the folder cannot be opened the loop runs zero times and `error` is reported after it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".json") paths.push_back(entry.path());
    if (error) return Failure{fmt::format("sounds/: {}", error.message())};
    // Directory order is unspecified; sorting fixes the order of the jobs and which file a
    // duplicate is blamed on.
    std::ranges::sort(paths);

    std::map<std::string, std::string> foundIn;
    std::vector<std::pair<std::string, SoundDescription>> sounds;
    std::vector<std::pair<std::string, MusicScore>> music;
    for (const auto& path : paths) {
        const std::string name = "sounds/" + path.filename().string();
        auto text = ReadSoundFile(path);
        if (!text) return Failure{fmt::format("{}: cannot be read", name)};
        auto file = Parse(*text);
        if (!file) return Failure{fmt::format("{}: {}", name, file.error)};
        // Sounds and music share one set of names, across files and within one. When a name is
        // taken, emplace leaves the entry alone, so `earlier` still names the file that had it
        // first.
        auto claim = [&](const std::string& clip) -> std::optional<std::string> {
            auto [earlier, added] = foundIn.emplace(clip, name);
            if (added) return std::nullopt;
            return fmt::format("{}: \"{}\" is already a clip of {}", name, clip, earlier->second);
        };
        for (auto& [clip, sound] : file->sounds) {
            if (auto taken = claim(clip)) return Failure{std::move(*taken)};
            sounds.emplace_back(clip, std::move(sound));
        }
        for (auto& [clip, score] : file->music) {
            if (auto taken = claim(clip)) return Failure{std::move(*taken)};
            music.emplace_back(clip, std::move(score));
        }
    }
    // The short sounds first: a tap should not wait for the music.
    for (auto& [name, sound] : sounds) Add(name, std::move(sound));
    for (auto& [name, score] : music) Add(name, std::move(score));
    // The descriptions were moved out, but the vectors keep their elements, so the sizes still
    // count the clips.
    return static_cast<int>(sounds.size() + music.size());
}

std::shared_ptr<const AudioClip> Sounds::Add(std::string name, SoundDescription sound) {
    return Queue(std::move(name), std::move(sound));
}

std::shared_ptr<const AudioClip> Sounds::Add(std::string name, MusicScore score) {
    return Queue(std::move(name), std::move(score));
}

std::shared_ptr<const AudioClip> Sounds::Find(std::string_view name) {
    const auto& clips = TheSounds().clips;
    auto found = clips.find(name);
    if (found != clips.end()) return found->second;
    log::Error("[Sounds] There is no sound \"{}\"", name);
    return nullptr;
}

std::shared_ptr<const AudioClip> Sounds::FindIfLoaded(std::string_view name) {
    // Silent while no clip exists at all; once there are some, an unknown name is logged by Find.
    return TheSounds().clips.empty() ? nullptr : Find(name);
}

void Sounds::PlayFrom(const Object& object, std::string_view name, float volumeScale) {
    if (name.empty()) return;
    AudioSource* source = object.Get<AudioSource>();
    if (!source) return;
    // The clip need not be ready: PlayOneShot times it by its length.
    if (auto clip = Find(name)) source->PlayOneShot(clip, volumeScale);
}

std::vector<std::string> Sounds::Names() {
    std::vector<std::string> names;
    // The map keeps its keys sorted, so the names come in order, including those of clips still
    // being made.
    for (const auto& [name, clip] : TheSounds().clips) names.push_back(name);
    return names;
}

bool Sounds::IsSynthesised() {
    return TheSounds().queue.IsIdle();
}

void Sounds::WaitUntilSynthesised() {
    TheSounds().queue.WaitUntilIdle();
}

} // namespace ostras
