#include "game/frame/UISoundManager.h"

#include <algorithm>
#include <bit>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Time.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"

namespace ostras {
namespace {

/// Mixed into the date to seed the taps' pitches.
constexpr uint64_t TAP_PITCH_SEED = 0x51D0'7AB3'E90C'2F68;

bool IsUsable(const Component& control) {
    if (const auto* button = dynamic_cast<const Button*>(&control)) return button->IsInteractable();
    if (const auto* toggle = dynamic_cast<const Toggle*>(&control)) return toggle->IsInteractable();
    return false;
}

} // namespace

void UISoundManager::OnCreate() {
    if (Instance && Instance.Get() != this) {
        Destroy(Owner());
        return;
    }
    Instance = this;
    AudioSource* source = Owner().Get<AudioSource>();
    _source = source ? *source : Owner().Add<AudioSource>();
    _random.Seed(TAP_PITCH_SEED ^ std::bit_cast<uint64_t>(Services::Clock().UtcNow()));
    BuildMap();
}

void UISoundManager::BuildMap() {
    _map.clear();
    for (const SoundEntry& entry : sounds)
        if (entry.clip) _map.insert_or_assign(entry.type, entry);
}

void UISoundManager::Update() {
    // Without an interface nothing is pressed, and last frame's events are not this one's.
    if (!Ui::Launched()) return;
    const std::optional<Vec2> press = TryGetPressPosition();
    if (!press) return;
    UIButtonSound* tag = nullptr;
    Component* control = RaycastSelectable(*press, tag);
    if (!control || (tag && tag->mute)) return;
    if (IsUsable(*control)) {
        Play(tag ? tag->soundType : UISoundType::Generic);
    } else if (soundOnLocked) {
        Play(UISoundType::Locked);
    }
}

std::optional<Vec2> UISoundManager::TryGetPressPosition() {
    std::optional<Vec2> press;
    for (const InputEvent& event : Input::FrameEvents()) {
        if (event.kind != InputEvent::Kind::Pointer) continue;
        const int finger = event.pointer.finger;
        switch (event.pointer.phase) {
            case PointerPhase::Down:
                std::erase(_fingersDown, finger);
                if (!press && _fingersDown.empty()) press = event.pointer.position;
                _fingersDown.push_back(finger);
                break;
            case PointerPhase::Up:
            case PointerPhase::Cancel: std::erase(_fingersDown, finger); break;
            case PointerPhase::Move: break;
        }
    }
    return press;
}

Component* UISoundManager::RaycastSelectable(Vec2 position, UIButtonSound*& tag) {
    tag = nullptr;
    // What the finger reached, as the controls saw it: a backdrop in front keeps the press from a button behind it.
    // The press may have closed its window already, a tap that came and went within the frame, so a control counts
    // whether or not it still shows.
    Object* hit = Ui::HitTest(position);
    for (Object* object = hit; object; object = object->Parent())
        for (int index = 0; index < object->ComponentCount(); ++index) {
            Component& component = object->ComponentAt(index);
            if (!component.IsEnabled() || !dynamic_cast<PointerTarget*>(&component)) continue;
            // The nearest control decides: a press on a slider, or between the rows of a list, is no button's.
            if (!dynamic_cast<Button*>(&component) && !dynamic_cast<Toggle*>(&component)) return nullptr;
            tag = hit->GetInParent<UIButtonSound>();
            return &component;
        }
    return nullptr;
}

void UISoundManager::Play(UISoundType type) {
    AudioSource* source = _source.Get();
    if (!source) return;
    const double now = Time::PreciseRealNow();
    if (minInterval > 0.0f && now - _lastPlayTime < minInterval) return;
    auto found = _map.find(type);
    if (found == _map.end()) found = _map.find(UISoundType::Generic);
    if (found == _map.end()) return;
    const SoundEntry& entry = found->second;
    const float variance = entry.pitchVariance;
    source->SetPitch(variance > 0.0f ? 1.0f + _random.Float(-variance, variance) : 1.0f);
    source->PlayOneShot(entry.clip, masterVolume * entry.volume);
    _lastPlayTime = now;
}

} // namespace ostras
