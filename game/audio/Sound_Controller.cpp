/*
 * Sends one-shot sounds and music through a single audio source, gated by the settings holder. The
 * named play methods funnel into PlayOnce, or into PlayNext for the two rotating lists, and both
 * ask SoundOn first; the music asks its own separate switch. Callers elsewhere can use
 * Sound_Event, which finds the registered manager for them.
 */
#include "game/audio/Sound_Controller.h"

#include "game/audio/Constants.h"
#include "game/core/Persistent_Singleton.h"

lf::Ref<Sound_Controller> Sound_Controller::_instance;

void Sound_Controller::awake() {
    // Music and one-shots share the object's own source.
    ref_AudioSourceBG = game_object().get_component<lf::AudioSource>();
    // Both refs name one source, so a volume or mute set on it affects music and one-shots
    // together.
    ref_audio = ref_AudioSourceBG;
    Keep_First_Instance(*this, _instance, &Game_Controller::ref_soundController);
}

bool Sound_Controller::SoundOn() const {
    Constants* settings = Game_Controller::Instance().ref_Constants.get();
    return settings && settings->_Get_Sound_Status();
}

void Sound_Controller::PlayOnce(const lf::ClipRef& clip) {
    if (!SoundOn()) return;
    if (lf::AudioSource* audio = ref_audio.get()) audio->play_one_shot(clip);
}

void Sound_Controller::PlayNext(const std::vector<lf::ClipRef>& list, int& index) {
    // The empty check also protects the modulo below from dividing by zero.
    if (list.empty() || !SoundOn()) return;
    // An index set out of range from outside starts the rotation over instead of reading past it.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) index = 0;
    if (lf::AudioSource* audio = ref_audio.get()) audio->play_one_shot(list[index]);
    // Wraps at the end: a list of three plays 0, 1, 2, then 0 again.
    index = (index + 1) % static_cast<int>(list.size());
}

void Sound_Controller::_BtnSound() {
    PlayOnce(ButtonSound);
}

void Sound_Controller::ref_bomb_Planted() {
    PlayOnce(ref_bombPlanted);
}

void Sound_Controller::ref_bomb_Difused() {
    PlayOnce(ref_bombDefused);
}

void Sound_Controller::ref_terrorist_Wins() {
    PlayOnce(ref_terrorsitWin);
}

void Sound_Controller::playGameComplete() {
    PlayOnce(gameComplete);
}

void Sound_Controller::playGameFailed() {
    PlayOnce(gameFailed);
}

void Sound_Controller::playDeathVoice() {
    // Each list has its own index, so the two rotations do not disturb each other.
    PlayNext(DeathVoiceOvers, death_voiceIndex);
}

void Sound_Controller::playVoiceOvers() {
    PlayNext(VoiceOvers, voiceIndex);
}

void Sound_Controller::playMedikitUsed() {
    PlayOnce(medikitUsed);
}

void Sound_Controller::playDefuseTick() {
    PlayOnce(defuseTick);
}

void Sound_Controller::playRewardClaimed() {
    PlayOnce(rewardClaimed);
}

void Sound_Controller::playPurchaseDone() {
    PlayOnce(purchaseDone);
}

void Sound_Controller::playPurchaseRefused() {
    PlayOnce(purchaseRefused);
}

void Sound_Event(void (Sound_Controller::*sound)()) {
    if (Sound_Controller* sounds = Game_Controller::Instance().ref_soundController.get())
        (sounds->*sound)();
}

// The music switch is read only at this moment; music that is already playing is not stopped here.
void Sound_Controller::Play_backGroundMusic() {
    Constants* settings = Game_Controller::Instance().ref_Constants.get();
    if (!settings || !settings->_Get_Music_Status()) return;
    if (lf::AudioSource* music = ref_AudioSourceBG.get()) music->play();
}
