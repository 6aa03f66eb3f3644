// Sound_Controller: the newer sound manager. One lives for the whole run: the first one placed
// in a scene keeps itself across loads and registers in Game_Controller; later copies remove
// themselves. Music and one-shots share the object's own audio source. Every sound asks the
// registered settings holder at the moment it plays: no holder, no sound.
#pragma once

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/asset_ref.h"

class Sound_Controller : public lf::Behaviour {
  public:
    lf::Ref<lf::AudioSource> ref_AudioSourceBG;
    lf::Ref<lf::AudioSource> ref_audio;
    lf::ClipRef ButtonSound;
    lf::ClipRef ref_bombPlanted;
    lf::ClipRef ref_bombDefused;
    lf::ClipRef ref_terrorsitWin;
    lf::ClipRef gameComplete;
    lf::ClipRef gameFailed;
    std::vector<lf::ClipRef> VoiceOvers;
    std::vector<lf::ClipRef> DeathVoiceOvers;
    // What the player does besides pressing buttons: a medikit used, a tick of the defuse gauge
    // filling, the daily reward claimed, a purchase made or refused for want of coins.
    lf::ClipRef medikitUsed;
    lf::ClipRef defuseTick;
    lf::ClipRef rewardClaimed;
    lf::ClipRef purchaseDone;
    lf::ClipRef purchaseRefused;

    void awake() override;

    void _BtnSound();
    void ref_bomb_Planted();
    void ref_bomb_Difused();
    void ref_terrorist_Wins();
    void playGameComplete();
    void playGameFailed();
    // The next entries of the two rotations; while sound is off the rotation stands still.
    void playDeathVoice();
    void playVoiceOvers();
    void playMedikitUsed();
    void playDefuseTick();
    void playRewardClaimed();
    void playPurchaseDone();
    void playPurchaseRefused();
    // Starts the music source from its beginning while music is switched on.
    void Play_backGroundMusic();

    template <class V>
    static void fields(V& v) {
        v("ref_AudioSourceBG", &Sound_Controller::ref_AudioSourceBG);
        v("ref_audio", &Sound_Controller::ref_audio);
        v("ButtonSound", &Sound_Controller::ButtonSound);
        v("ref_bombPlanted", &Sound_Controller::ref_bombPlanted);
        v("ref_bombDefused", &Sound_Controller::ref_bombDefused);
        v("ref_terrorsitWin", &Sound_Controller::ref_terrorsitWin);
        v("gameComplete", &Sound_Controller::gameComplete);
        v("gameFailed", &Sound_Controller::gameFailed);
        v("VoiceOvers", &Sound_Controller::VoiceOvers);
        v("DeathVoiceOvers", &Sound_Controller::DeathVoiceOvers);
        v("medikitUsed", &Sound_Controller::medikitUsed);
        v("defuseTick", &Sound_Controller::defuseTick);
        v("rewardClaimed", &Sound_Controller::rewardClaimed);
        v("purchaseDone", &Sound_Controller::purchaseDone);
        v("purchaseRefused", &Sound_Controller::purchaseRefused);
        v("voiceIndex", &Sound_Controller::voiceIndex);
        v("death_voiceIndex", &Sound_Controller::death_voiceIndex);
        v("_instance", &Sound_Controller::_instance);
    }
    template <class V>
    static void operations(V& v) {
        v.op("_BtnSound", &Sound_Controller::_BtnSound);
        v.op("ref_bomb_Planted", &Sound_Controller::ref_bomb_Planted);
        v.op("ref_bomb_Difused", &Sound_Controller::ref_bomb_Difused);
        v.op("ref_terrorist_Wins", &Sound_Controller::ref_terrorist_Wins);
        v.op("playGameComplete", &Sound_Controller::playGameComplete);
        v.op("playGameFailed", &Sound_Controller::playGameFailed);
        v.op("playDeathVoice", &Sound_Controller::playDeathVoice);
        v.op("playVoiceOvers", &Sound_Controller::playVoiceOvers);
        v.op("playMedikitUsed", &Sound_Controller::playMedikitUsed);
        v.op("playDefuseTick", &Sound_Controller::playDefuseTick);
        v.op("playRewardClaimed", &Sound_Controller::playRewardClaimed);
        v.op("playPurchaseDone", &Sound_Controller::playPurchaseDone);
        v.op("playPurchaseRefused", &Sound_Controller::playPurchaseRefused);
        v.op("Play_backGroundMusic", &Sound_Controller::Play_backGroundMusic);
    }
    static void reset_class_fields() { _instance.reset(); }

  private:
    bool SoundOn() const;
    void PlayOnce(const lf::ClipRef& clip);
    void PlayNext(const std::vector<lf::ClipRef>& list, int& index);

    int voiceIndex = 0;
    int death_voiceIndex = 0;
    static lf::Ref<Sound_Controller> _instance;
};

// Plays one of the registered sound manager's sounds; nothing when none is registered.
void Sound_Event(void (Sound_Controller::*sound)());
