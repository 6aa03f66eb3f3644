#include "game/audio/SoundController.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "game/core/Saved_Keys.h"

namespace {

constexpr glm::vec3 shown{0.0f, 0.0f, 0.0f};
constexpr glm::vec3 hidden{-3000.0f, 0.0f, 0.0f};

// Every audio source of the scene object "SoundController", wherever this component sits; the
// ones on objects below it count too, so the button source on a child is switched with the music.
std::vector<lf::AudioSource*> Manager_Sources() {
    lf::GameObject* manager = lf::world().find("SoundController");
    return manager ? manager->get_components_in_children<lf::AudioSource>(true)
                   : std::vector<lf::AudioSource*>{};
}

void Place_Icon(const char* name, const glm::vec3& position) {
    if (lf::GameObject* icon = lf::world().find(name)) icon->transform().local_position = position;
}

void Show_Icons(bool on) {
    Place_Icon("SoundOn", on ? shown : hidden);
    Place_Icon("SoundOff", on ? hidden : shown);
}

}  // namespace

void SoundController::awake() {
    lf::World& w = world();
    // Kept across loads, the manager the player came with stays; a later scene's copy (a mission
    // opened from the legacy menu, or opened again) leaves at once, before anything finds it.
    for (const SoundController* other : w.find_all<SoundController>()) {
        const lf::GameObject& kept = other->game_object();
        if (other == this || !kept.survives_loads() || kept.destroy_pending()) continue;
        game_object().set_active(false);
        w.destroy(game_object());
        return;
    }
    w.platform().app->set_sleep_timeout(-1);
    w.keep_across_loads(game_object());
    lf::AudioSource* music = bgSoundSource.get();
    lf::AudioSource* buttons = buttonSource.get();
    if (music) {
        music->clip = menuBGClip;
        music->set_loop(true);
        music->set_volume(1.0f);
    }
    if (buttons) {
        buttons->clip = buttonClip;
        buttons->set_volume(1.0f);
    }
    if (music) music->play();

    lf::Prefs& prefs = w.prefs();
    if (!prefs.has_key(Saved_Keys::enableSound)) {
        // A fresh install: on, and the icons stay as the scene placed them.
        prefs.set_int(Saved_Keys::enableSound, 1);
        toggleSoundOn = true;
        turnAudioSourcesOn();
    } else {
        SetSwitch(prefs.get_int(Saved_Keys::enableSound, 0) == 1);
    }
    if (!prefs.has_key(Saved_Keys::SoundVolume)) prefs.set_float(Saved_Keys::SoundVolume, 1.0f);
    if (lf::widgets::WidgetSlider* slider = soundSlider.get())
        slider->set_value_without_notify(prefs.get_float(Saved_Keys::SoundVolume, 1.0f));
    setSoundVolume();
}

void SoundController::SetSwitch(bool on) {
    world().prefs().set_int(Saved_Keys::enableSound, on ? 1 : 0);
    toggleSoundOn = on;
    if (on) {
        turnAudioSourcesOn();
    } else {
        turnAudioSourcesOff();
    }
    Show_Icons(on);
}

void SoundController::soundMethod() {
    SetSwitch(!toggleSoundOn);
    // Switched on, it clicks; switched off, its sources are muted already.
    playButtonsSound();
}

void SoundController::soundSliderMethod() {
    if (lf::widgets::WidgetSlider* slider = soundSlider.get())
        world().prefs().set_float(Saved_Keys::SoundVolume, slider->value());
    setSoundVolume();
}

void SoundController::setSoundVolume() {
    const float volume = world().prefs().get_float(Saved_Keys::SoundVolume, 1.0f);
    for (lf::AudioSource* source : Manager_Sources()) source->set_volume(volume);
}

void SoundController::turnAudioSourcesOn() {
    for (lf::AudioSource* source : Manager_Sources()) source->set_mute(false);
}

void SoundController::turnAudioSourcesOff() {
    for (lf::AudioSource* source : Manager_Sources()) source->set_mute(true);
}

void SoundController::changeBGClipforGamePlay() {
    if (lf::AudioSource* music = bgSoundSource.get()) music->stop();
}

void SoundController::changeBGClipforMenus() {
    lf::AudioSource* music = bgSoundSource.get();
    if (!music) return;
    music->stop();
    music->clip = menuBGClip;
    music->play();
}

void SoundController::ButtonOneShot(float volume, const lf::ClipRef& clip) {
    lf::AudioSource* buttons = buttonSource.get();
    if (!buttons) return;
    buttons->set_volume(volume);
    buttons->clip = buttonClip;
    buttons->play_one_shot(clip);
}

void SoundController::playButtonsSound() {
    ButtonOneShot(1.0f, buttonClip);
}

void SoundController::playButtonBulletSound() {
    ButtonOneShot(1.0f, startButtonBulletClip);
}

void SoundController::playEnemyFireSound() {
    ButtonOneShot(0.5f, enemyFireClip);
}

void SoundController::playPurchaseSound() {
    ButtonOneShot(1.0f, purchaseClip);
}

void SoundController::playRefusedSound() {
    ButtonOneShot(1.0f, refusedClip);
}
