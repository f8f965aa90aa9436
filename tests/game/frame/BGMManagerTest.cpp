/*
 * Checks the background music: playlist order, the crossfade between two audio sources, the stored
 * on/off switch, the one manager that outlives a scene load, and the toggle button. MakeMusic
 * starts a manager with given tracks, Play and NextTrack move time on in fixed frames, and the
 * tests then read which source is current, what it plays and how loud. With the clock stepped by
 * hand, track ends and fades fall on predictable frames. TearDown shuts the engine down between
 * tests.
 */
#include "game/frame/BGMManager.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/MusicToggleButton.h"

namespace ostras {
namespace {

constexpr double MUSIC_FRAME = 1.0 / 60;

/// Music of short tracks whose samples are never made: the manager keeps time on the engine's clock alone.
class Music : public testing::Test {
protected:
    void TearDown() override { Engine::Shutdown(); }

    static std::shared_ptr<const AudioClip> Track(const std::string& name, double seconds) {
        return std::make_shared<AudioClip>(name, seconds, 44100);
    }

    static BGMManager& MakeMusic(std::vector<std::shared_ptr<const AudioClip>> clips) {
        Object& holder = Object::Create("Music");
        // Inactive until the tracks are assigned: the manager starts playing as soon as it wakes,
        // so an active holder would start it with an empty list.
        holder.SetActive(false);
        auto& music = holder.Add<BGMManager>();
        music.musicClips = std::move(clips);
        holder.SetActive(true);
        return music;
    }

    static void Play(double seconds) {
        // Rounds up to whole frames. The small subtraction keeps a quotient that lands just above
        // a whole number from adding a frame: 2.05 s gives 123 frames, and a single MUSIC_FRAME
        // gives 1.
        for (auto frames = static_cast<int>(std::ceil(seconds / MUSIC_FRAME - 1e-6)); frames > 0; --frames)
            Engine::Step(MUSIC_FRAME);
    }

    /// The name of the track that sounds on the current source; "" when none does.
    static std::string Playing(const BGMManager& music) {
        const AudioSource* current = music.CurrentSource();
        return current && current->IsPlaying() && current->clip ? current->clip->Name() : "";
    }

    /// Plays until the track after the current one has taken over, and names it.
    static std::string NextTrack(BGMManager& music) {
        const AudioSource* before = music.CurrentSource();
        // Waits for both the change of source and the end of the fade, so the source named is
        // settled. The bound of 100000 frames, about 28 minutes of play, lets a manager that never
        // changes track fail the test instead of hanging it.
        for (int frame = 0; frame < 100000 && (music.CurrentSource() == before || music.IsCrossfading()); ++frame)
            Engine::Step(MUSIC_FRAME);
        return Playing(music);
    }
};

TEST_F(Music, StartsAShuffledPlaylistAtOnceAndPlaysEveryTrackOnceAPlaylistNeverTwiceInARow) {
    // Nothing is stepped before the checks below, so they see the state that waking alone
    // produces.
    BGMManager& music = MakeMusic({Track("a", 2.0), Track("b", 2.0), Track("c", 2.0)});
    ASSERT_EQ(BGMManager::Instance.Get(), &music);
    EXPECT_TRUE(music.IsMusicOn()) << "on while nothing is stored";
    EXPECT_EQ(music.CurrentSource(), music.SourceA());
    EXPECT_EQ(music.CurrentIndex(), 0);
    EXPECT_FLOAT_EQ(music.SourceA()->volume, 0.5f);
    EXPECT_FALSE(music.IsCrossfading()) << "the first track starts without a fade";

    std::vector<std::string> heard{Playing(music)};
    // The track already playing is the first, so 29 more make 30, which is ten playlists of three.
    for (int track = 1; track < 30; ++track) heard.push_back(NextTrack(music));
    std::set<std::string> orders;
    for (size_t playlist = 0; playlist < heard.size(); playlist += 3) {
        std::vector<std::string> one(heard.begin() + playlist, heard.begin() + playlist + 3);
        // The order is noted before the sort, which destroys it; the sorted copy then shows that
        // the playlist holds each track once.
        orders.insert(one[0] + one[1] + one[2]);
        std::ranges::sort(one);
        EXPECT_EQ(one, (std::vector<std::string>{"a", "b", "c"})) << "playlist " << playlist / 3;
    }
    // This runs over the seams too: index 3, the first track of the second playlist, must differ
    // from index 2.
    for (size_t index = 1; index < heard.size(); ++index)
        EXPECT_NE(heard[index], heard[index - 1]) << "track " << index << ", across a reshuffle too";
    // Three tracks have six orders. Ten playlists all in one order would mean that the list was
    // shuffled just once.
    EXPECT_GT(orders.size(), 1u) << "each playlist is shuffled afresh";
}

TEST_F(Music, AnEndedTrackFadesIntoTheNextOnTheOtherSourceInRealTime) {
    // With a single track the rule against repeats cannot hold, so the track has to fade into
    // itself on the other source.
    BGMManager& music = MakeMusic({Track("only", 2.0)});
    AudioSource& a = *music.SourceA();
    AudioSource& b = *music.SourceB();
    // Game time stands still from here on, so whatever still moves runs on real time.
    Time::SetScale(0.0f);
    Play(2.05);
    ASSERT_TRUE(music.IsCrossfading()) << "the track ended";
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_EQ(b.clip->Name(), "only") << "one track repeats";
    // 2.05 s plus 0.45 s is half a second after the 2 s track ended. A one-second fade up to 0.5
    // stands at 0.25 there, give or take a frame or two.
    Play(0.45);
    EXPECT_NEAR(b.volume, 0.25f, 0.02f) << "half way in";
    EXPECT_FLOAT_EQ(a.volume + b.volume, 0.5f) << "as much out as in";
    // This reaches 3.1 s, just past the end of a fade that began at 2.0 s and lasts one second.
    Play(0.6);
    EXPECT_FALSE(music.IsCrossfading()) << "a paused game does not stretch the fade";
    EXPECT_EQ(music.CurrentSource(), &b);
    EXPECT_FLOAT_EQ(b.volume, 0.5f);
    EXPECT_FLOAT_EQ(a.volume, 0.0f);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(NextTrack(music), "only");
    EXPECT_EQ(music.CurrentSource(), &a) << "the repeat fades back to the first source";

    music.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(a.volume, 0.8f) << "heard at once";
    // Values outside 0 to 1 are clamped to the nearer end: 1.7 is kept as 1 and -1 as 0, while 0.3
    // stays as it is.
    for (auto [asked, kept] : {std::pair{1.7f, 1.0f}, {-1.0f, 0.0f}, {0.3f, 0.3f}}) {
        music.SetVolume(asked);
        EXPECT_FLOAT_EQ(music.volume, kept) << asked;
    }
}

TEST_F(Music, TheSwitchIsKeptAndTurningItBackOnStartsAFreshPlaylistWithoutAFade) {
    // Stored before the manager exists, because it reads the switch when it starts; 0 means off.
    Services::Preferences().SetInt(BGMManager::MUSIC_PREF_KEY, 0);
    BGMManager& music = MakeMusic({Track("a", 0.5), Track("b", 0.5)});
    // Twice the length of a track, so music wrongly started would have shown itself.
    Play(1.0);
    EXPECT_FALSE(music.IsMusicOn());
    EXPECT_FALSE(music.SourceA()->IsPlaying() || music.SourceB()->IsPlaying()) << "stored off: nothing plays";

    music.ToggleMusic();
    EXPECT_EQ(Services::Preferences().GetInt(BGMManager::MUSIC_PREF_KEY), 1);
    EXPECT_NE(Playing(music), "") << "at once";
    EXPECT_EQ(music.CurrentIndex(), 0);
    EXPECT_FALSE(music.IsCrossfading());

    // Just past the end of the 0.5 s track, so the switch is turned off while both sources are
    // sounding.
    Play(0.55);
    ASSERT_TRUE(music.IsCrossfading());
    music.ToggleMusic();
    // The default of 1 makes a missing entry fail here; without it, an unsaved switch could pass
    // for off.
    EXPECT_EQ(Services::Preferences().GetInt(BGMManager::MUSIC_PREF_KEY, 1), 0);
    EXPECT_FALSE(music.IsCrossfading()) << "off stops a fade half way";
    EXPECT_FALSE(music.SourceA()->IsPlaying() || music.SourceB()->IsPlaying());
    // Turning off also puts the sources back to their starting state, with A current at full
    // volume and B silent, so the next start needs no fade.
    EXPECT_EQ(music.CurrentSource(), music.SourceA());
    EXPECT_FLOAT_EQ(music.SourceA()->volume, 0.5f);
    EXPECT_FLOAT_EQ(music.SourceB()->volume, 0.0f);
    // Four track lengths, in which a playlist still running would have moved on.
    Play(2.0);
    EXPECT_FALSE(music.SourceA()->IsPlaying() || music.SourceB()->IsPlaying()) << "nothing advances while off";

    music.ToggleMusic();
    EXPECT_FALSE(music.IsCrossfading());
    EXPECT_EQ(music.CurrentSource(), music.SourceA());
    EXPECT_TRUE(music.SourceA()->IsPlaying());
    EXPECT_FLOAT_EQ(music.SourceA()->volume, 0.5f);
}

TEST_F(Music, OneManagerPlaysForTheWholeGameAndALaterOneRemovesItself) {
    // An empty scene, so nothing in it can start music and hide a manager lost in the load.
    World::RegisterScene("Next", [] {});
    BGMManager& first = MakeMusic({Track("a", 60.0)});
    World::LoadScene("Next");
    Play(0.1);
    ASSERT_EQ(BGMManager::Instance.Get(), &first) << "kept across the load";
    EXPECT_EQ(Playing(first), "a") << "and still playing";
    // Its object is also called "Music", so the lookup by name below finds the first manager only
    // if the later object is gone.
    MakeMusic({Track("b", 60.0)});
    Play(0.1);
    EXPECT_EQ(BGMManager::Instance.Get(), &first);
    EXPECT_EQ(World::Find("Music")->Get<BGMManager>(), &first) << "the second's object is gone";
    EXPECT_EQ(World::FindAll<BGMManager>().size(), 1u);

    // Frees the instance, so the manager without tracks is the one in charge and does not remove
    // itself.
    Engine::Shutdown();
    BGMManager& silent = MakeMusic({});
    Play(1.0);
    EXPECT_EQ(Playing(silent), "") << "without tracks nothing plays";
    // The switch starts on, so two toggles pass through off and end on, which stores 1.
    silent.ToggleMusic();
    silent.ToggleMusic();
    EXPECT_EQ(Services::Preferences().GetInt(BGMManager::MUSIC_PREF_KEY), 1) << "the switch is still kept";
}

TEST_F(Music, TheToggleButtonFlipsTheMusicAndSaysWhichWay) {
    BGMManager& music = MakeMusic({Track("a", 60.0)});
    Object& object = Object::Create("Toggle");
    // Inactive while the parts are wired, so the toggle starts with its button, image and label in
    // place.
    object.SetActive(false);
    auto& button = object.Add<Button>();
    auto& face = object.Add<Image>();
    Object& words = Object::Create("Label", &object);
    auto& label = words.Add<Text>();
    auto& toggle = object.Add<MusicToggleButton>();
    toggle.button = button;
    toggle.buttonImage = face;
    toggle.label = label;
    object.SetActive(true);
    // One frame lets the toggle start and show the current state.
    Play(MUSIC_FRAME);
    EXPECT_EQ(label.Get(), "ON");
    EXPECT_EQ(face.color, toggle.colorOn);

    // No frame is played after the click, so the music, the label and the colour must all change
    // within the click itself.
    button.Click();
    EXPECT_FALSE(music.IsMusicOn());
    EXPECT_EQ(label.Get(), "OFF");
    // The off colour is written out in numbers, so a change to the component's default shows up
    // here.
    EXPECT_EQ(face.color, (Color{0.9019608f, 0.2f, 0.2f, 1.0f}));
    button.Click();
    EXPECT_TRUE(music.IsMusicOn());
    EXPECT_EQ(label.Get(), "ON");
}

} // namespace
} // namespace ostras
