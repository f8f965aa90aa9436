/*
 * Plays a script against the running game, one fixed frame at a time, and stops at the first thing
 * that goes wrong. Run starts the server, launches the game and gives each command to Execute,
 * whose helpers return an empty Outcome for success or the text of the failure. Frames pass
 * through Step, which moves the clock, runs the engine and turns an unexpected logged error into a
 * failure. The game may quit during any frame, and Step then closes it, so code that plays frames
 * checks `_running` before it touches the game again. The clock's time and the preferences are
 * carried from one launch to the next, and the server lives until Run returns.
 */
#include "tools/playtest/Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include <fmt/format.h>

#include "base/Json.h"
#include "base/Numbers.h"
#include "base/ScopeExit.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiRect.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/account/CirrelSessionStore.h"
#include "game/hero/MobileJoystick.h"
#include "game/liveops/MailGifts.h"
#include "game/liveops/NewcomerCheckinSystem.h"
#include "scenes/Game.h"
#include "tools/playtest/Look.h"
#include "tools/playtest/Screen.h"

namespace ostras::playtest {
namespace {

/// Far more frames than any script waits, so that no count of them overflows.
constexpr double LONGEST_WAIT = 1.0e9;

/// An active object of that name anywhere in the scene: an effect, an enemy, a part of the hero.
bool InTree(const Object& object, std::string_view name) {
    // An inactive or doomed object rules out everything below it too, so the search does not go
    // down into it.
    if (!object.ActiveInHierarchy() || object.IsDoomed()) return false;
    if (object.name == name) return true;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (InTree(object.Child(i), name)) return true;
    return false;
}

bool InWorld(std::string_view name) {
    for (int i = 0; i < World::RootCount(); ++i)
        if (InTree(World::Root(i), name)) return true;
    return false;
}

std::string Joined(const std::vector<std::string>& parts, std::string_view between) {
    // The separator depends on text being there already, so {"a", "b"} with ", " gives "a, b" and
    // an empty first part brings no separator.
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : std::string(between)) + part;
    return joined;
}

std::string Listed(const std::vector<const Painted*>& items) {
    std::vector<std::string> paths;
    for (const Painted* item : items) paths.push_back(PathOf(*item->object));
    return Joined(paths, ", ");
}

/// Why a target that was asked for is not there to be seen or touched.
std::string Absent(const Screen& screen, const Target& target) {
    // Match also gives what is drawn but cannot be seen, which makes it possible to say why. The
    // causes are tried from the item itself outwards: faded, outside its clip or the screen,
    // covered. With several matches the first one speaks for all.
    const std::vector<const Painted*> drawn = screen.Match(target);
    if (drawn.empty()) return fmt::format("there is no {} on screen", target.Describe());
    const Painted& item = *drawn.front();
    const std::string what = fmt::format("{} ({})", target.Describe(), PathOf(*item.object));
    if (item.opacity <= FADED) return what + " is faded out";
    // An area that misses its clip altogether was scrolled away; one that still meets its clip but
    // has nothing visible lies beyond the screen.
    if (item.visible.IsEmpty())
        return what + (item.area.Intersection(item.clip).IsEmpty() ? " is scrolled out of view" : " is off the screen");
    if (const Painted* cover = screen.Cover(item))
        return fmt::format("{} is hidden behind {}", what, PathOf(*cover->object));
    return what + " does not show";
}

// Edges count as inside, so an area exactly as large as its clip is whole and asks for no
// scrolling.
bool WhollyInClip(const Rect& area, const Rect& clip) {
    return area.x >= clip.x && area.y >= clip.y && area.Right() <= clip.Right() && area.Bottom() <= clip.Bottom();
}

/// Has every scroll view around an object, the nearest first, scroll the least that shows it. False when there is
/// none.
bool ScrollIntoView(Object& object) {
    const UiRect* rect = object.Get<UiRect>();
    if (!rect) return false;
    bool scrolled = false;
    // The walk starts at the parent, so an object that is itself a scroll view is not scrolled for
    // its own sake. True means a view was asked, not that anything moved.
    for (Object* above = object.Parent(); above; above = above->Parent())
        if (ScrollView* view = above->Get<ScrollView>(); view && view->IsActiveAndEnabled()) {
            view->ScrollIntoView(*rect);
            scrolled = true;
        }
    return scrolled;
}

std::string Ambiguous(const Target& target, const std::vector<const Painted*>& items) {
    return fmt::format("{} matches {} things on screen: {}; narrow it down with Parent/Child", target.Describe(),
                       items.size(), Listed(items));
}

/// The device's preferences: what a launch saves is what the next one finds, as on a player's device.
class KeptPreferences final : public Preferences {
public:
    // `kept` belongs to the runner and must outlive this object, which lives for one launch.
    // Values are copied in here and copied back by Save, so changes the game never saves are gone
    // at the next launch.
    explicit KeptPreferences(Preferences::Values& kept) : _kept(kept) { _values = kept; }
    bool Save() override {
        _kept = _values;
        return true;
    }

private:
    Preferences::Values& _kept;
};

/// What a script does to the server, or asks of it, also while the game is closed.
bool NeedsNoGame(CommandKind kind) {
    // Kinds that are not listed need a running game, and Run refuses them while it is closed. A
    // command listed here must therefore not touch the engine without checking `_running`.
    switch (kind) {
        case CommandKind::Launch:
        case CommandKind::ExpectLog:
        case CommandKind::Record:
        case CommandKind::Network:
        case CommandKind::Operator:
        case CommandKind::Device:
        case CommandKind::ExpectRecord:
        case CommandKind::KeepRecord:
        case CommandKind::PrintRecord: return true;
        default: return false;
    }
}

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    std::error_code error;
    // Some platforms let a directory be opened like a file, so it is turned away first. The error
    // code is ignored because a missing path fails at the opening below.
    if (std::filesystem::is_directory(file, error)) return false;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return false;
    std::ostringstream read;
    // An empty file sets the fail bit of `read`, not of `stream`, so it still counts as read and
    // gives an empty text; the check below looks for real read errors alone.
    read << stream.rdbuf();
    text = std::move(read).str();
    return !stream.bad();
}

/// A value as JSON writes it: 120, "Ada", true, a list.
std::string Shown(const json::Value& value) {
    if (value.IsArray() || value.IsObject()) return value.Summary();
    Result<std::string> text = json::Write(value);
    return text ? *text : value.Summary();
}

/// -1, 0 or 1; integers exactly, anything else as doubles.
int CompareNumbers(const json::Value& a, const json::Value& b) {
    // Above 2^53 a double cannot hold every integer: 9007199254740993 and 9007199254740992 would
    // come out equal. When either side is not whole, both go through double, so 2 against 2.5
    // gives -1.
    const std::optional<int64_t> wholeA = a.AsInt64();
    const std::optional<int64_t> wholeB = b.AsInt64();
    if (wholeA && wholeB) return *wholeA < *wholeB ? -1 : (*wholeA > *wholeB ? 1 : 0);
    const double realA = a.AsDouble().value_or(0.0);
    const double realB = b.AsDouble().value_or(0.0);
    return realA < realB ? -1 : (realA > realB ? 1 : 0);
}

bool SameValue(const json::Value& a, const json::Value& b) {
    // Kinds are compared first, so the number 5 and the string "5" differ. Lists and objects equal
    // nothing here; a script has to name a value inside them.
    if (a.GetKind() != b.GetKind()) return false;
    switch (a.GetKind()) {
        case json::Value::Kind::Null: return true;
        case json::Value::Kind::Bool: return a.AsBool() == b.AsBool();
        case json::Value::Kind::Number: return CompareNumbers(a, b) == 0;
        case json::Value::Kind::String: return a.AsString() == b.AsString();
        case json::Value::Kind::Array:
        case json::Value::Kind::Object: return false;
    }
    return false;
}

/// The value at a dotted path, or why there is none.
Result<const json::Value*> Lookup(const json::Value& record, std::string_view path) {
    // Takes one part of the path per round: "items.2.level" goes to the key items, then to element
    // 2, then to the key level. The result points into `record`, which has to live as long as it
    // is used.
    const json::Value* at = &record;
    std::string_view walked;
    for (size_t start = 0; start <= path.size();) {
        // Without another dot the part runs to the end of the path, and `start` then becomes size
        // + 1, which ends the loop.
        const size_t dot = std::min(path.find('.', start), path.size());
        const std::string_view part = path.substr(start, dot - start);
        const json::Value* next = nullptr;
        if (at->IsObject()) {
            next = at->Find(part);
        } else if (at->IsArray() && part.find_first_not_of("0123456789") == std::string_view::npos) {
            // An empty part passes the digit test above but fails in from_chars, as does a number
            // too large for size_t. Both end as "no such value" rather than as a wrong element.
            size_t index = 0;
            const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (error == std::errc() && end == part.data() + part.size() && index < at->Size()) next = &(*at)[index];
        }
        // Names the last place that was found: asking for "items.7" in a list of three says that
        // items is a list of 3. If the first part is already missing, there is no such place to
        // name.
        if (!next)
            return Failure{walked.empty()
                               ? fmt::format("the record has no {}", path)
                               : fmt::format("the record has no {}: {} is {}", path, walked,
                                             at->IsArray() ? fmt::format("a list of {}", at->Size()) : at->Summary())};
        at = next;
        walked = path.substr(0, dot);
        start = dot + 1;
    }
    return at;
}

} // namespace

long StepsIn(double seconds) {
    // Rounding to the nearest frame keeps a product that falls a hair below a whole number from
    // losing a frame. Negative times become 0.
    return static_cast<long>(std::nearbyint(std::clamp(seconds, 0.0, LONGEST_WAIT) * Runner::STEPS_PER_SECOND));
}

std::string RunResult::Describe(std::string_view scriptName) const {
    if (passed) return fmt::format("{}: passed\n", scriptName);
    std::string described = line == 0
                                ? fmt::format("{}: while launching the game: {}\n", scriptName, message)
                                : fmt::format("{}:{}: {}\n    {} | {}\n", scriptName, line, message, line, command);
    return described + screen;
}

Runner::Runner(RunOptions options) : _options(std::move(options)) {
    // Without a folder for pictures `_shots` stays null, and `look` then checks the screen for
    // faults without taking one.
    if (!_options.shots.empty()) _shots = std::make_unique<Screenshots>(_options.shots, _options.share);
}

Runner::~Runner() {
    if (_running) Close();
}

RunResult Runner::Run(const Script& script) {
    // What the last script left in these members must not leak into this one, so they are reset
    // before the server asks for the time.
    _line = _quitAt = 0;
    _utc = SteppedClock::START;
    _preferences.clear();
    // A record without quests is reset while the hero is still being restored, and the save that the reset asks
    // for is refused: harmless, since the next save writes it, and so let pass in every script.
    _expectedLogs.assign(1, "WriteToSave BLOCKED");
    // Collected before anything runs, so an error is let pass even when it is logged earlier than
    // the line that expects it.
    for (const Command& command : script.commands)
        if (command.kind == CommandKind::ExpectLog) _expectedLogs.push_back(command.text);
    {
        std::scoped_lock lock(_mutex);
        _lines.clear();
        _unexpectedError.reset();
    }

    RunResult result;
    // Describes the screen as it is now, so it has to be called before Close, after which there is
    // no screen to read. A null command means that launching failed.
    auto fail = [&](const Command* command, std::string message) {
        result.passed = false;
        result.line = command ? command->line : 0;
        result.command = command ? command->written : "";
        result.message = std::move(message);
        if (!_running) {
            result.screen = "the game is not running\n";
            return;
        }
        const std::string& scene = World::CurrentScene();
        result.screen = fmt::format("on screen{}:\n{}", scene.empty() ? "" : fmt::format(", in scene {}", scene),
                                    Screen::Capture().DescribeTexts("  "));
    };

    // The server goes after the game, whose last requests it may still answer.
    const ScopeExit stopServer([this] { _server.reset(); });
    // The server reads the script's record line before any command runs, so a failure here is
    // pinned on that line when the script begins with one.
    if (Outcome failure = StartServer(script)) {
        const bool named = !script.commands.empty() && script.commands.front().kind == CommandKind::Record;
        fail(named ? &script.commands.front() : nullptr, *failure);
        return result;
    }
    // A launch can fail before the game is up or in its first frame, and only in the second case
    // is there something to close.
    if (Outcome failure = Launch()) {
        fail(nullptr, *failure);
        if (_running) Close();
        return result;
    }
    for (const Command& command : script.commands) {
        _line = command.line;
        Outcome failure;
        if (_running || NeedsNoGame(command.kind))
            failure = Execute(command);
        else
            failure = fmt::format("the game is not running: it closed at line {}; `launch` starts it again", _quitAt);
        // Catches errors logged by commands that play no frame, which Step had no chance to
        // report.
        if (!failure) failure = LoggedError();
        if (failure) {
            fail(&command, *failure);
            break;
        }
    }
    if (_running) {
        // Scripts need not end with `quit`. An error logged while closing counts against the last
        // command, but only if nothing failed earlier, so that the first cause stays in the
        // result.
        Close();
        if (Outcome failure = LoggedError(); failure && result.passed && !script.commands.empty())
            fail(&script.commands.back(), "while closing the game: " + *failure);
    }
    return result;
}

Runner::Outcome Runner::Execute(const Command& command) {
    switch (command.kind) {
        case CommandKind::Tap: return Touch(command, 1);
        // Even a hold too short for a frame lasts one, or the game would see no frame with the
        // finger down.
        case CommandKind::Hold: return Touch(command, std::max(1L, StepsIn(command.seconds)));
        case CommandKind::Type: return Type(command);
        case CommandKind::Key: return PressKey(command.key, std::max(1L, StepsIn(command.seconds)));
        case CommandKind::Stick: return Stick(command);
        case CommandKind::Wait: return Play(StepsIn(command.seconds));
        case CommandKind::Away: return Away(StepsIn(command.seconds));
        case CommandKind::Until:
        case CommandKind::UntilScene:
        case CommandKind::UntilWorld: return Until(command);
        case CommandKind::ExpectWorld:
            if (InWorld(command.text)) return std::nullopt;
            return fmt::format("there is no \"{}\" in the world", command.text);
        case CommandKind::ExpectNoWorld:
            if (!InWorld(command.text)) return std::nullopt;
            return fmt::format("\"{}\" is in the world", command.text);
        case CommandKind::Expect: return Expect(command);
        case CommandKind::ExpectNo: return ExpectNo(command);
        case CommandKind::ExpectLog: return ExpectLog(command);
        case CommandKind::Quit: Close(); return std::nullopt;
        case CommandKind::Launch:
            if (_running) return std::string("the game is running already: `quit` closes it first");
            // The time that passes while the game is closed. It is added first because Launch
            // builds the game's clock from `_utc`.
            _utc += command.seconds;
            return Launch();
        case CommandKind::Look: return Look(command);
        case CommandKind::PrintUi: {
            if (_options.out)
                *_options.out << fmt::format("scene {}\n", World::CurrentScene())
                              << Screen::Capture().DescribeInterface() << std::flush;
            return std::nullopt;
        }
        case CommandKind::Scene: return LoadScene(command);
        // Read before the first launch.
        case CommandKind::Record: return std::nullopt;
        case CommandKind::Network: _server->SetNetwork(command.network, command.text); return std::nullopt;
        case CommandKind::Operator: return Operate(command);
        case CommandKind::Device: {
            Result<std::string> done = _server->SignInElsewhere(command.device.email, command.device.password);
            if (!done) return "the other device did not sign in: " + done.error;
            if (_options.log) *_options.log << "device: " << *done << '\n' << std::flush;
            return std::nullopt;
        }
        case CommandKind::ExpectRecord: return ExpectRecord(command);
        case CommandKind::KeepRecord: return KeepRecord(command);
        case CommandKind::PrintRecord: return PrintRecord();
    }
    return std::nullopt;
}

// A finger lands where a player's would, on the middle of what shows of the target, once the scroll views around it
// have brought it into view, and only if the real hit test gives that spot to the target's own control.
Runner::Outcome Runner::Touch(const Command& command, long heldSteps) {
    // Forgets the control of an earlier touch, so that a touch that fails leaves none behind.
    _touched.Reset();
    Screen screen = Screen::Capture();
    // What shows is preferred, so a hidden twin does not make a target ambiguous. When nothing
    // shows, everything drawn is taken, which lets the scrolling below reach an item out of view.
    std::vector<const Painted*> found = screen.Showing(command.target);
    if (found.empty()) found = screen.Match(command.target);
    if (found.empty()) return Absent(screen, command.target);
    if (found.size() > 1) return Ambiguous(command.target, found);
    Object* object = found.front()->object;
    if (!WhollyInClip(found.front()->area, found.front()->clip) && ScrollIntoView(*object)) {
        // The scroll takes effect in a frame. The items in `found` belong to the old capture, so
        // after it the target is looked up again by its object in a new one.
        if (Outcome failure = Play(1)) return failure;
        if (!_running) return std::string("the game closed while scrolling");
        screen = Screen::Capture();
    }
    const Painted* item = screen.Find(*object);
    if (!item || !screen.Shows(*item)) return Absent(screen, command.target);
    const std::string what = fmt::format("{} ({})", command.target.Describe(), PathOf(*object));
    Component* control = ControlOf(object);
    if (!control) return what + " is no control: nothing there takes a finger";
    // Checked before the finger goes down, since a press on a disabled control would do nothing
    // and the script would fail later at a less telling place.
    if (!IsInteractable(*control))
        return fmt::format("{} is disabled ({} {})", what, KindOf(*control), PathOf(control->Owner()));

    // The middle of the visible part, not of the whole area: if just x 0 to 40 of a button 100
    // wide shows, the finger lands at 20.
    const Vec2 point = item->visible.Center();
    Object* hit = Ui::HitTest(point);
    // Controls are compared rather than objects, so hitting a label or picture that belongs to the
    // same control counts as hitting it.
    if (ControlOf(hit) != control) {
        if (!hit) return what + " takes no finger: nothing at its middle is touchable";
        return fmt::format("{} is covered by {}", what, PathOf(*hit));
    }
    _touched = control;
    Input::PointerDown(0, point);
    // The finger stays down for the held frames, and one more frame after the release lets the
    // game act on it.
    if (Outcome failure = Play(heldSteps)) return failure;
    Input::PointerUp(0, point);
    return Play(1);
}

Runner::Outcome Runner::Type(const Command& command) {
    if (Outcome failure = Touch(command, 1)) return failure;
    Component* focus = Pointers::Focus();
    Component* field = _touched.Get();
    // Typed text goes to whatever has the focus, so without this check it could land in a field
    // focused earlier. The focus may be the touched control itself or something inside it.
    if (!focus || !field || (focus != field && !focus->Owner().IsChildOf(field->Owner())))
        return fmt::format("{} took no keyboard: nothing there is typed into", command.target.Describe());
    Input::TypeText(command.text);
    return Play(1);
}

Runner::Outcome Runner::PressKey(Key key, long heldSteps) {
    // Held and released like a finger: the frames asked for with the key down, then one in which
    // the game sees it come up.
    Input::KeyDown(key);
    if (Outcome failure = Play(heldSteps)) return failure;
    Input::KeyUp(key);
    return Play(1);
}

// A thumb comes down on the middle of the stick, where the real hit test must give it to the stick, and leans the
// knob; it stays there while the script plays on, until the next `stick` leans it elsewhere or `stick 0 0` lifts it.
Runner::Outcome Runner::Stick(const Command& command) {
    // A finger of its own, apart from the finger 0 of Touch, so a script can tap buttons while the
    // stick is held.
    constexpr int THUMB = 1;
    const bool lift = command.stick.x == 0.0f && command.stick.y == 0.0f;
    auto* stick = World::FindFirst<MobileJoystick>();
    // An empty `_stickCentre` means the thumb is up. Lifting it then succeeds without looking for
    // a stick, so `stick 0 0` is harmless in a scene that has none.
    if (!_stickCentre) {
        if (lift) return std::nullopt;
        if (!stick) return std::string("there is no movement stick");
        Screen screen = Screen::Capture();
        const Painted* item = screen.Find(stick->Owner());
        if (!item || !screen.Shows(*item)) return std::string("the movement stick does not show");
        const Vec2 centre = item->visible.Center();
        if (Object* hit = Ui::HitTest(centre); ControlOf(hit) != stick)
            return fmt::format("the movement stick is covered by {}", hit ? PathOf(*hit) : std::string("nothing"));
        Input::PointerDown(THUMB, centre);
        // Kept as the origin for later leans, because the knob may move under the thumb while the
        // point where it came down does not.
        _stickCentre = centre;
        if (Outcome failure = Play(1)) return failure;
    }
    if (lift) {
        Input::PointerUp(THUMB, *_stickCentre);
        _stickCentre.reset();
        return Play(1);
    }
    // Screen pixels run down; the stick's up is the screen's.
    const float reach = (stick ? stick->maxRadius : 0.0f) * Ui::Scale();
    // The y is turned around for that reason: with a maxRadius of 50 and a scale of 2, a stick at
    // 0, 1 moves the thumb 100 pixels up, an offset of (0, -100). If the stick has gone since the
    // press, the reach is 0 and the thumb rests at its centre.
    Input::PointerMove(THUMB, *_stickCentre + Vec2{command.stick.x, -command.stick.y} * reach);
    return Play(1);
}

Runner::Outcome Runner::Away(long steps) {
    Engine::SetBackground(true);
    // Frames go on while the game is away, as the window's do.
    Outcome failure = Play(std::max(1L, steps));
    // The game may have quit while away, and then there is no engine left to bring back. The
    // return to the foreground also comes before a failure is passed on.
    if (_running) Engine::SetBackground(false);
    if (failure) return failure;
    return Play(1);
}

Runner::Outcome Runner::Until(const Command& command) {
    const bool scene = command.kind == CommandKind::UntilScene;
    const bool world = command.kind == CommandKind::UntilWorld;
    // A misspelt scene fails at once instead of after the whole wait.
    if (scene && !World::HasScene(command.text)) return fmt::format("there is no scene {}", command.text);
    auto arrived = [&] {
        if (scene) return World::CurrentScene() == command.text;
        if (world) return InWorld(command.text);
        return !Screen::Capture().Showing(command.target).empty();
    };
    const long limit = StepsIn(command.seconds);
    // The check comes before each frame and once more after the last: a limit of 3 looks after 0,
    // 1, 2 and 3 frames, and a limit of 0 looks once without playing any.
    for (long step = 0;; ++step) {
        if (arrived()) return std::nullopt;
        if (step == limit) {
            const std::string what = scene ? "scene " + command.text : command.target.Describe();
            if (scene) return fmt::format("{} did not load within {} s", what, command.seconds);
            if (world)
                return fmt::format("\"{}\" did not come into the world within {} s", command.text, command.seconds);
            return fmt::format("{} did not show within {} s: {}", what, command.seconds,
                               Absent(Screen::Capture(), command.target));
        }
        if (Outcome failure = Step()) return failure;
        if (!_running) return std::string("the game closed while waiting");
    }
}

Runner::Outcome Runner::Expect(const Command& command) {
    // Judges the present frame and waits for nothing; Until is the command that plays on until the
    // target shows.
    const Screen screen = Screen::Capture();
    if (!screen.Showing(command.target).empty()) return std::nullopt;
    return Absent(screen, command.target);
}

Runner::Outcome Runner::ExpectNo(const Command& command) {
    const Screen screen = Screen::Capture();
    // Asks for what can be seen, so a target that is drawn but faded, covered or scrolled away
    // passes.
    const std::vector<const Painted*> showing = screen.Showing(command.target);
    if (showing.empty()) return std::nullopt;
    return fmt::format("{} shows: {}", command.target.Describe(), Listed(showing));
}

Runner::Outcome Runner::ExpectLog(const Command& command) {
    std::scoped_lock lock(_mutex);
    double found = 0.0;
    // Counts lines, not occurrences within a line, over the whole run so far, earlier launches
    // included. It stops as soon as enough are found, so more lines than asked for pass as well.
    for (const log::Line& line : _lines)
        if (line.text.find(command.text) != std::string::npos && ++found >= command.times) return std::nullopt;
    if (found == 0.0) return fmt::format("no line of the log says {}", Quoted(command.text));
    return fmt::format("{} lines of the log say {}, not {}", found, Quoted(command.text), command.times);
}

Runner::Outcome Runner::Look(const Command& command) {
    // The picture is taken before the faults are looked for, so a failing look still leaves one to
    // inspect.
    if (_shots)
        if (Outcome failure = _shots->Take(command.text)) return fmt::format("look {}: {}", command.text, *failure);
    const std::vector<std::string> faults = LookFaults(Screen::Capture());
    if (faults.empty()) return std::nullopt;
    return fmt::format("look {} found {}:\n      {}", command.text,
                       faults.size() == 1 ? "a fault" : fmt::format("{} faults", faults.size()),
                       Joined(faults, "\n      "));
}

Runner::Outcome Runner::LoadScene(const Command& command) {
    if (!World::LoadScene(command.text)) return fmt::format("there is no scene {}", command.text);
    // One frame builds and draws it, the next starts it and draws what its start changed.
    if (Outcome failure = Play(2)) return failure;
    // The request can be accepted and another scene still be on after two frames, for example when
    // the new scene sends the player on, so the result is checked.
    if (_running && World::CurrentScene() != command.text)
        return fmt::format("scene {} did not load; scene {} is on", command.text, World::CurrentScene());
    return std::nullopt;
}

Runner::Outcome Runner::Operate(const Command& command) {
    Result<std::string> done = _server->Order(command.order);
    if (!done) return "the operator's command failed: " + done.error;
    if (_options.log) *_options.log << "operator: " << *done << '\n' << std::flush;
    return std::nullopt;
}

Result<json::Value> Runner::Record() {
    SaveSystem* saves = _running ? SaveSystem::Instance.Get() : nullptr;
    // The running game's record is the fresher one. With the game closed, or before it has a save,
    // the server's copy answers instead.
    if (!saves || !saves->HasSave()) return _server->Record();
    // What a memory save would write, without making one: the record would then hold changes to upload.
    PlayerSaveData record = *saves->CurrentData();
    if (!saves->IsArenaLocked() && !saves->PlayerNotReady()) saves->OnBeforeSave.Raise(record);
    Result<std::string> text = json::Write(record);
    if (!text) return Failure{"the record cannot be written: " + text.error};
    return json::Parse(*text);
}

Runner::Outcome Runner::ExpectRecord(const Command& command) {
    Result<json::Value> record = Record();
    if (!record) return record.error;
    Result<const json::Value*> found = Lookup(*record, command.text);
    if (!found) return found.error;
    // Points into the local `record`, which stays alive until the function returns.
    const json::Value& value = **found;
    const json::Value* wanted = &command.value;
    if (command.kept) {
        auto kept = _kept.find(command.text);
        if (kept == _kept.end()) return fmt::format("record {} was never kept", command.text);
        wanted = &kept->second;
    }
    // Declared outside the block below because `wanted` may point to it until the final message is
    // written.
    json::Value added;
    if (command.kept && command.keptPlus) {
        std::optional<int64_t> base = wanted->AsInt64();
        if (!base) return fmt::format("record {} was kept as {}, not a whole number", command.text, Shown(*wanted));
        // A value kept as 120 with 5 added is looked for as 125. Near the limit of int64 the sum
        // stops at the limit instead of overflowing.
        added = SaturatingAdd(*base, *command.keptPlus);
        wanted = &added;
    }
    bool holds = false;
    if (command.comparison == Comparison::Equal) {
        holds = SameValue(value, *wanted);
    } else {
        if (value.GetKind() != json::Value::Kind::Number)
            return fmt::format("record {} is {}, not a number", command.text, Shown(value));
        holds = CompareNumbers(value, command.value) == (command.comparison == Comparison::Less ? -1 : 1);
    }
    if (holds) return std::nullopt;
    return fmt::format("record {} is {}, not {} {}", command.text, Shown(value), NameOf(command.comparison),
                       Shown(*wanted));
}

Runner::Outcome Runner::KeepRecord(const Command& command) {
    Result<json::Value> record = Record();
    if (!record) return record.error;
    Result<const json::Value*> found = Lookup(*record, command.text);
    if (!found) return found.error;
    // A copy is stored, since `record` ends with this call. Keeping the same path again replaces
    // the earlier value.
    _kept[command.text] = **found;
    return std::nullopt;
}

Runner::Outcome Runner::PrintRecord() {
    Result<json::Value> record = Record();
    if (!record) return record.error;
    Result<std::string> text = json::Write(*record);
    if (!text) return "the record cannot be written: " + text.error;
    if (_options.out) *_options.out << *text << '\n' << std::flush;
    return std::nullopt;
}

Runner::Outcome Runner::StartServer(const Script& script) {
    // The server pays and sells by the content the game plays with.
    Result<ServerTables> tables = ServerTablesOfContent(_options.share / "content");
    if (!tables) return tables.error;
    // The clock is asked anew each time, so the server follows the game's time while it runs and
    // `_utc` while it is closed.
    Result<std::unique_ptr<PlayServer>> opened =
        PlayServer::Open(_options.seed, [this] { return Now(); }, *std::move(tables));
    if (!opened) return opened.error;
    _server = *std::move(opened);

    std::filesystem::path file = _options.record;
    if (!script.commands.empty() && script.commands.front().kind == CommandKind::Record) {
        // Two records would leave it unclear which player to start as, so this is refused rather
        // than one silently winning.
        if (!file.empty()) return std::string("--record and the script's record line both name a record: give one");
        file = _options.scriptFolder / script.commands.front().text;
    }
    if (file.empty()) return std::nullopt;
    std::string text;
    if (!ReadFile(file, text)) return fmt::format("cannot read the record {}", file.string());
    // The text is read twice because the struct cannot tell a missing heroName from an empty one;
    // the plain document can, and StartAs needs to know which it was.
    Result<json::Value> document = json::Parse(text);
    Result<PlayerSaveData> record = json::Read<PlayerSaveData>(text);
    if (!document || !record) return fmt::format("{}: {}", file.string(), document ? record.error : document.error);
    Result<PlayServer::Guest> guest = _server->StartAs(*std::move(record), document->Find("heroName") != nullptr);
    if (!guest) return fmt::format("cannot start from {}: {}", file.string(), guest.error);
    // The game remembers the guest as signed in, as it would after playing as them.
    CirrelSessionStore::UseFolder(_server->GameFolder());
    if (!CirrelSessionStore::Write({.userId = guest->userId, .anonymous = true, .refreshToken = guest->refreshToken}))
        return std::string("the game could not remember the guest as signed in");
    return std::nullopt;
}

double Runner::Now() const {
    // The engine's services exist only between Launch and Close, so outside that span the time
    // comes from `_utc`.
    return _running ? Services::Clock().UtcNow() : _utc;
}

Runner::Outcome Runner::Launch() {
    // Set before the game starts, so that its first layout already has the screen's size.
    Input::SetScreenSize(_options.screen);
    if (auto failure = LaunchGame({.share = _options.share,
                                   .services = {.clock = std::make_unique<SteppedClock>(_utc),
                                                .http = _server->Client(),
                                                .preferences = std::make_unique<KeptPreferences>(_preferences),
                                                // The same seed again would deal the same settlement ids.
                                                .seed = _options.seed + _launches++},
                                   .dataFolder = _server->GameFolder(),
                                   .serverAddress = std::string(PlayServer::ADDRESS)})) {
        // Clears away whatever part of the engine had come up. `_running` is still false, so no
        // one calls Close for it.
        Engine::Shutdown();
        return failure;
    }
    if (_options.registerTestScenes) _options.registerTestScenes();
    // Set before the first frame, because Play does nothing while the game is not running.
    _running = true;
    return Play(1);
}

void Runner::Close() {
    // Quitting comes first, since it may start the last saves and requests that the grace below
    // waits for.
    Engine::Quit();
    const long grace = StepsIn(QUIT_GRACE_SECONDS);
    // As the window does: the routines and the requests in flight get their grace.
    for (long step = 0; step < grace && (Routines::Count() > 0 || Services::Http().InFlight() > 0); ++step) {
        // Only routines are stepped here, not whole frames, but the clock has to move with them or
        // waits and timeouts would never end. The loop leaves early once no routine or request is
        // left.
        AdvanceClock();
        Engine::StepRoutines(STEP);
    }
    // Read before the shutdown takes the clock away; the next launch goes on from this time.
    _utc = Services::Clock().UtcNow();
    Engine::Shutdown();
    _running = false;
    _quitAt = _line;
    // The touched control and the thumb belong to the game that just ended, and the next launch
    // starts with no finger down.
    _touched.Reset();
    _stickCentre.reset();
}

Runner::Outcome Runner::Play(long steps) {
    // When the game quits midway this ends early and still reports success, so a caller that needs
    // the game afterwards must check `_running`.
    for (long step = 0; step < steps && _running; ++step)
        if (Outcome failure = Step()) return failure;
    return std::nullopt;
}

void Runner::AdvanceClock() {
    // Only the stepped clock can be moved by hand; another kind is left alone.
    if (auto* clock = dynamic_cast<SteppedClock*>(&Services::Clock())) clock->Advance(STEP);
}

Runner::Outcome Runner::Step() {
    // The clock moves first, so the frame already sees its new time.
    AdvanceClock();
    Engine::Step(STEP);
    // Returns without closing, so that Run can still describe the screen on which the error came
    // up. The second look at the end catches errors logged while the game was closing.
    if (Outcome failure = LoggedError()) return failure;
    if (Engine::QuitRequested()) Close();
    return LoggedError();
}

Runner::Outcome Runner::LoggedError() {
    std::scoped_lock lock(_mutex);
    // The error is not cleared by reading it, so it goes on being reported until the next Run
    // resets it.
    if (!_unexpectedError) return std::nullopt;
    return "the game logged an error: " + *_unexpectedError;
}

void Runner::Hear(const log::Line& line) {
    // A part of the line is enough to match an expected text, and it lets pass just errors;
    // warnings never fail a run.
    const bool expected =
        line.level == log::Level::Error && std::ranges::any_of(_expectedLogs, [&](const std::string& text) {
            return line.text.find(text) != std::string::npos;
        });
    if (line.level != log::Level::Info && _options.log)
        *_options.log << (expected ? "expected " : "") << log::Describe(line) << '\n' << std::flush;
    std::scoped_lock lock(_mutex);
    // Every line is stored, information too, since `expect log` may ask for any of them. Of the
    // unexpected errors the first is kept, as later ones are often its consequences.
    _lines.push_back(line);
    if (line.level == log::Level::Error && !expected && !_unexpectedError) _unexpectedError = line.text;
}

} // namespace ostras::playtest
