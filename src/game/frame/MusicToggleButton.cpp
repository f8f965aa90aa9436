/*
 * Draws the button from the music's state after each tap and keeps no flag of its own, so the
 * label follows what the music manager reports.
 */
#include "game/frame/MusicToggleButton.h"

#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/BGMManager.h"

namespace ostras {

void MusicToggleButton::OnStart() {
    if (Button* tapped = button.Get()) tapped->OnClick.Subscribe(this, [this] { OnClick(); });
    UpdateVisual();
}

void MusicToggleButton::OnClick() {
    if (BGMManager* music = BGMManager::Instance.Get()) music->ToggleMusic();
    UpdateVisual();
}

void MusicToggleButton::UpdateVisual() {
    const BGMManager* music = BGMManager::Instance.Get();
    // With no music manager and no stored choice, the default of 1 makes the button read "ON".
    const bool on = music ? music->IsMusicOn() : Services::Preferences().GetInt(BGMManager::MUSIC_PREF_KEY, 1) == 1;
    if (Text* text = label.Get()) text->SetText(on ? "ON" : "OFF");
    if (Image* image = buttonImage.Get()) image->color = on ? colorOn : colorOff;
}

} // namespace ostras
