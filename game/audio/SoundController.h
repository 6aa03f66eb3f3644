// SoundController: the legacy menu's sound manager on the scene object "SoundController". It
// plays the looping menu music and the legacy buttons' clicks, keeps its own on/off switch
// ("enableSound", 1 = on) and volume ("SoundVolume") in the save, and mutes or sets the volume
// of every audio source on that object. Its one-shots consult no switch: they are silent only
// because the sources are muted. The first one kept across loads stays; later copies remove
// themselves.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"
#include "kits/widgets/controls.h"

class SoundController : public lf::Behaviour {
  public:
    lf::Ref<lf::AudioSource> bgSoundSource;
    lf::Ref<lf::AudioSource> buttonSource;
    lf::ClipRef menuBGClip;
    lf::ClipRef buttonClip;
    lf::ClipRef startButtonBulletClip;
    lf::ClipRef enemyFireClip;
    // The legacy store's answer to a purchase: made, or refused for want of points.
    lf::ClipRef purchaseClip;
    lf::ClipRef refusedClip;
    lf::Ref<lf::widgets::WidgetSlider> soundSlider;

    void awake() override;

    void soundMethod();
    void soundSliderMethod();
    void setSoundVolume();
    void turnAudioSourcesOn();
    void turnAudioSourcesOff();
    void changeBGClipforGamePlay();
    void changeBGClipforMenus();
    void playButtonsSound();
    void playButtonBulletSound();
    void playEnemyFireSound();
    void playPurchaseSound();
    void playRefusedSound();

    template <class V>
    static void fields(V& v) {
        v("bgSoundSource", &SoundController::bgSoundSource);
        v("buttonSource", &SoundController::buttonSource);
        v("menuBGClip", &SoundController::menuBGClip);
        v("buttonClip", &SoundController::buttonClip);
        v("startButtonBulletClip", &SoundController::startButtonBulletClip);
        v("enemyFireClip", &SoundController::enemyFireClip);
        v("purchaseClip", &SoundController::purchaseClip);
        v("refusedClip", &SoundController::refusedClip);
        v("soundSlider", &SoundController::soundSlider);
        v("toggleSoundOn", &SoundController::toggleSoundOn);
    }
    template <class V>
    static void operations(V& v) {
        v.op("soundMethod", &SoundController::soundMethod);
        v.op("soundSliderMethod", &SoundController::soundSliderMethod);
        v.op("setSoundVolume", &SoundController::setSoundVolume);
        v.op("turnAudioSourcesOn", &SoundController::turnAudioSourcesOn);
        v.op("turnAudioSourcesOff", &SoundController::turnAudioSourcesOff);
        v.op("changeBGClipforGamePlay", &SoundController::changeBGClipforGamePlay);
        v.op("changeBGClipforMenus", &SoundController::changeBGClipforMenus);
        v.op("playButtonsSound", &SoundController::playButtonsSound);
        v.op("playButtonBulletSound", &SoundController::playButtonBulletSound);
        v.op("playEnemyFireSound", &SoundController::playEnemyFireSound);
        v.op("playPurchaseSound", &SoundController::playPurchaseSound);
        v.op("playRefusedSound", &SoundController::playRefusedSound);
    }

  private:
    void SetSwitch(bool on);
    void ButtonOneShot(float volume, const lf::ClipRef& clip);

    bool toggleSoundOn = false;
};
