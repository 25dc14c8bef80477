/*
 * Plays music, effects and spoken lines through audio sources that OnCreated adds to the manager's
 * own object, once it has read the saved mute and volume settings. Effect requests go round a
 * fixed set of sources by a shared counter, while spoken lines pass through one voice source, a
 * waiting queue and a timer that OnFrame advances. Sources are held by handles that are tested
 * before use, so calls go on without a source that is gone.
 */
#include "shell/SoundMgr.h"

#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "shell/EffectMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/ResMgr.h"

namespace {

constexpr std::size_t kMaxWaitingDubbings = 2;

// Empty when the key is absent, so a caller can tell a missing entry from an empty text.
std::optional<std::string> Lookup(const std::map<std::string, std::string>& table, const std::string& key) {
  auto found = table.find(key);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// creation

void SoundMgr::OnCreated() {
  SceneSingleton<SoundMgr>::OnCreated();
  // Leaves before any source is added to an object that is about to go.
  if (gameObject().IsDestroying()) return;  // a second copy
  InitTeaAudio();
  // A first run finds no stored keys and gets 0, unmuted, and full volume 1.0.
  music_muted = engine::Prefs::GetInt(kMusicMutedKey, 0);
  sound_muted = engine::Prefs::GetInt(kSoundMutedKey, 0);
  music_volume = engine::Prefs::GetFloat(kMusicVolumeKey, 1.0f);
  sound_volume = engine::Prefs::GetFloat(kSoundVolumeKey, 1.0f);

  auto& musicSource = gameObject().AddComponent<engine::AudioSource>();
  musicSource.mute = music_muted == 1;
  musicSource.volume = kMusicVolume;
  music = &musicSource;
  for (auto& slot : sounds) {
    auto& source = gameObject().AddComponent<engine::AudioSource>();
    source.mute = sound_muted == 1;
    source.volume = sound_volume;
    slot = &source;
  }
  auto& voice = gameObject().AddComponent<engine::AudioSource>();
  voice.loop = false;
  voice.playOnAwake = false;
  Dubbing = &voice;
}

void SoundMgr::InitTeaAudio() {
  SuccessTeaAudioDic = {{"1_2", "敲石头"}, {"2_1", "激光"}};
  FailTeaAudioDic = {{"1_2", "敲石头"}, {"2_1", "激光"}};
}

SoundMgr::Clip SoundMgr::LoadClip(const std::string& url) {
  return ResMgr::Instance().GetAssetCache<engine::AudioClip>(url);
}

engine::AudioSource* SoundMgr::soundSource(int index) const {
  if (index < 0 || index >= MAX_SOUNDS) return nullptr;
  return sounds[static_cast<std::size_t>(index)].Get();
}

// music and effects

void SoundMgr::play_music(const std::string& url, bool loop) {
  // A request made while switched off is dropped, not remembered: turning audio on later does not
  // start this track.
  if (!ISPlayAudio) return;
  auto* source = music.Get();
  if (source == nullptr) return;
  source->SetClip(LoadClip(url));
  source->loop = loop;
  source->playOnAwake = true;
  source->Play();
}

// Hands out the sources in turn without looking whether one is still busy: after index 7, (7 + 1)
// % 8 gives 0, so a ninth sound lands on the source of the first. `used` is set even when that
// source is gone.
engine::AudioSource* SoundMgr::NextSoundSource(int& used) {
  used = now_soundid;
  now_soundid = (now_soundid + 1) % MAX_SOUNDS;
  return soundSource(used);
}

int SoundMgr::play_one_shot(const std::string& url, bool loop) {
  if (!ISPlayAudio) return 0;
  const Clip clip = LoadClip(url);
  int used = 0;
  if (auto* source = NextSoundSource(used)) {
    source->SetClip(clip);
    source->loop = loop;
    source->PlayOneShot(clip);  // over whatever this source still plays
    source->playOnAwake = false;
  }
  return used;
}

int SoundMgr::play_sound(const std::string& url, bool loop) {
  const Clip clip = LoadClip(url);
  int used = 0;
  if (auto* source = NextSoundSource(used)) {
    source->SetClip(clip);
    source->loop = loop;
    source->playOnAwake = false;
    source->Play();  // from the start, replacing what it played
  }
  return used;
}

void SoundMgr::Play_3D_Sound(const std::string& url, float /*maxDis*/, engine::Vector3 pos) {
  if (!ISPlayAudio) return;
  const Clip clip = LoadClip(url);
  if (!clip) return;
  engine::Ref<engine::GameObject> eff = EffectMgr::Instance().ShowEff(k3dAudioEffect, pos, clip->length());
  if (auto* shown = eff.Get())
    if (auto* source = shown->GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

void SoundMgr::stop_sound(int soundid) {
  if (auto* source = soundSource(soundid)) {
    source->Stop();
    source->SetClip(nullptr);
  }
}

void SoundMgr::stop_music() {
  if (auto* source = music.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
}

void SoundMgr::stop_all_sounds() {
  for (int i = 0; i < MAX_SOUNDS; ++i) stop_sound(i);
}

// spoken lines

void SoundMgr::PlayDubbing1(const std::string& value, bool isPao) {
  if (isPao && isDubbing) return;  // a talk bubble never waits
  const std::string folder = isPao ? "Pao" : "Dubbing";
  const ZelLanguage language = LanguageMgr::Instance().CurrLanguage();
  // Both Chinese variants share the "cn" folder and every other language gets "en": line "12" as a
  // bubble in English reads "Sounds/Pao/en/12.mp3".
  const bool chinese = language == ZelLanguage::Chinese || language == ZelLanguage::TraditionalChinese;
  PlayDubbing("Sounds/" + folder + (chinese ? "/cn/" : "/en/") + value + ".mp3");
}

void SoundMgr::PlayDubbing(const std::string& url) {
  const Clip clip = LoadClip(url);
  if (!clip) return;
  auto* voice = Dubbing.Get();
  if (voice == nullptr) return;
  // With A playing and B, C waiting, a new D pushes B out and leaves C, D.
  if (voice->isPlaying()) {
    if (DubbingQueue.size() >= kMaxWaitingDubbings) DubbingQueue.pop_front();
    DubbingQueue.push_back(clip);
    return;
  }
  // The voice source is idle here, so leftovers are discarded and the clock restarts; PlayDubing
  // does not reset it itself.
  DubbingQueue.clear();
  currDubbingTime = 0;
  PlayDubing(clip);
}

void SoundMgr::PlayDubing(const Clip& clip) {
  DubbingTimeLong = clip->length();
  if (auto* voice = Dubbing.Get()) {
    voice->SetClip(clip);
    voice->Play();
  }
  isDubbing = true;
}

void SoundMgr::OnFrame() { CheckDubbing(); }

void SoundMgr::CheckDubbing() {
  if (!isDubbing) return;
  currDubbingTime += engine::Time::deltaTime();
  // The overshoot is not carried over: with a 2.0 s clip, 1.99 s plus a 0.02 s frame gives 2.01,
  // and the next line is timed from 0 again.
  if (currDubbingTime < DubbingTimeLong) return;
  currDubbingTime = 0;
  if (DubbingQueue.empty()) {
    isDubbing = false;
    return;
  }
  // isDubbing stays true from one queued line to the next, so a "Pao" line cannot slip in between.
  const Clip next = DubbingQueue.front();
  DubbingQueue.pop_front();
  PlayDubing(next);
}

// switch, mute and volume

void SoundMgr::PlayOrStopAudio(bool isPlay) {
  // Leaves the mute flags and volumes alone, so switching back on brings back whatever is set by
  // then, including changes made meanwhile.
  ISPlayAudio = isPlay;
  if (auto* source = music.Get()) source->SetEnabled(isPlay);
  for (auto& slot : sounds)
    if (auto* source = slot.Get()) source->SetEnabled(isPlay);
  if (auto* source = Dubbing.Get()) source->SetEnabled(isPlay);
}

void SoundMgr::set_music_mute(bool mute) {
  const int value = mute ? 1 : 0;
  if (value == music_muted) return;
  music_muted = value;
  if (auto* source = music.Get()) source->mute = mute;
  engine::Prefs::SetInt(kMusicMutedKey, value);
}

void SoundMgr::set_sound_mute(bool mute) {
  const int value = mute ? 1 : 0;
  if (value == sound_muted) return;
  sound_muted = value;
  for (auto& slot : sounds)
    if (auto* source = slot.Get()) source->mute = mute;
  engine::Prefs::SetInt(kSoundMutedKey, value);
}

void SoundMgr::set_music_volume(float value) {
  // Values out of range are refused, not clamped: 1.2 leaves the old volume in place. The test is
  // written negated because comparisons with NaN are false.
  if (!(value >= 0.0f && value <= 1.0f)) return;  // NaN too
  music_volume = value;
  if (auto* source = music.Get()) source->volume = value;
  engine::Prefs::SetFloat(kMusicVolumeKey, value);
}

void SoundMgr::set_sound_volume(float value) {
  if (!(value >= 0.0f && value <= 1.0f)) return;  // NaN too
  sound_volume = value;
  for (auto& slot : sounds)
    if (auto* source = slot.Get()) source->volume = value;
  engine::Prefs::SetFloat(kSoundVolumeKey, value);
}

// teaching sounds

std::optional<std::string> SoundMgr::GetTeacherSuccess(const std::string& value) const {
  return Lookup(SuccessTeaAudioDic, value);
}

std::optional<std::string> SoundMgr::GetTeacherFail(const std::string& value) const {
  return Lookup(FailTeaAudioDic, value);
}
