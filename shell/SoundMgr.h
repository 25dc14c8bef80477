#pragma once
// The game's audio: one music source, eight effect sources used in turn, one
// voice source with a short queue for spoken lines, and positional sounds
// through the pooled effect "effects_3dAudio". Clips come from the resource
// cache by the game's paths ("Sounds/BGM.mp3"); their lengths are the
// manifest's.
//
// - The audio switch (PlayOrStopAudio) enables or disables every source; it
//   starts on at every start-up and is not saved. play_one_shot, play_music
//   and the 3D sounds consult it; play_sound does not (a disabled source is
//   silent anyway).
// - Mute and volume settings persist in the preference keys below, read once
//   at creation. Music plays at volume 0.3 from creation; the saved music
//   volume is applied only by set_music_volume.
// - Spoken lines ("Sounds/<Dubbing|Pao>/<cn|en>/<id>.mp3"): while the voice
//   source plays, at most two lines wait (the oldest waiting one is dropped
//   for a third); a "Pao" line is refused while a voice runs. The manager
//   times voices itself by the clip's length in game time (OnFrame).

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class SoundMgr : public SceneSingleton<SoundMgr> {
 public:
  static constexpr int MAX_SOUNDS = 8;  ///< effect sources

  // preference keys (global)
  static constexpr const char* kMusicMutedKey = "music_muted";    ///< int: 1 muted
  static constexpr const char* kSoundMutedKey = "sound_muted";    ///< int: 1 muted
  static constexpr const char* kMusicVolumeKey = "music_volume";  ///< float 0..1
  static constexpr const char* kSoundVolumeKey = "sound_volume";  ///< float 0..1

  static constexpr float kMusicVolume = 0.3f;                       ///< the music source's volume from creation
  static constexpr const char* k3dAudioEffect = "effects_3dAudio";  ///< the pooled effect of positional sounds

  void OnCreated() override;
  void OnFrame() override;

  // music and effects
  void play_music(const std::string& url, bool loop);
  /// Plays the clip once over the next effect source; its index, or 0 (nothing played) while switched off.
  int play_one_shot(const std::string& url, bool loop);
  /// Replaces what the next effect source plays; its index. Does not consult the switch.
  int play_sound(const std::string& url, bool loop);
  /// The clip once at a world position, for its length; `maxDis` is not used.
  void Play_3D_Sound(const std::string& url, float maxDis, engine::Vector3 pos);
  void stop_sound(int soundid);  ///< 0..7; any other index does nothing
  void stop_music();
  void stop_all_sounds();

  // spoken lines
  /// The line `value` from "Pao" (isPao) or "Dubbing", in the voice folder of the current language.
  void PlayDubbing1(const std::string& value, bool isPao);

  // switch, mute and volume
  void PlayOrStopAudio(bool isPlay);
  bool GetIsPlay() const { return ISPlayAudio; }
  void set_music_mute(bool mute);
  void set_sound_mute(bool mute);
  void set_music_volume(float value);  ///< ignored outside 0..1
  void set_sound_volume(float value);  ///< ignored outside 0..1
  bool musicMuted() const { return music_muted == 1; }
  bool soundMuted() const { return sound_muted == 1; }
  float musicVolume() const { return music_volume; }
  float soundVolume() const { return sound_volume; }

  // teaching sounds by "<floor>_<classroom>"
  std::optional<std::string> GetTeacherSuccess(const std::string& value) const;
  std::optional<std::string> GetTeacherFail(const std::string& value) const;

  // reading the sources (panels, tests)
  engine::AudioSource* musicSource() const { return music.Get(); }
  engine::AudioSource* soundSource(int index) const;  ///< nullptr outside 0..7
  engine::AudioSource* dubbingSource() const { return Dubbing.Get(); }
  bool IsDubbing() const { return isDubbing; }
  int waitingDubbings() const { return static_cast<int>(DubbingQueue.size()); }

 private:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  void PlayDubbing(const std::string& url);
  void PlayDubing(const Clip& clip);
  void CheckDubbing();
  void InitTeaAudio();
  static Clip LoadClip(const std::string& url);
  /// The effect source of `now_soundid`, which then moves on (7 → 0).
  engine::AudioSource* NextSoundSource(int& used);

  std::map<std::string, std::string> SuccessTeaAudioDic;
  std::map<std::string, std::string> FailTeaAudioDic;
  engine::Ref<engine::AudioSource> music;
  std::array<engine::Ref<engine::AudioSource>, MAX_SOUNDS> sounds;
  engine::Ref<engine::AudioSource> Dubbing;
  std::deque<Clip> DubbingQueue;  ///< at most two waiting voices, oldest first
  bool isDubbing = false;
  float currDubbingTime = 0;  ///< seconds of game time the current voice has played
  float DubbingTimeLong = 0;  ///< seconds: the current voice clip's length
  bool ISPlayAudio = true;
  int music_muted = 0;     ///< 1 muted
  int sound_muted = 0;     ///< 1 muted
  float music_volume = 1;  ///< 0..1
  float sound_volume = 1;  ///< 0..1
  int now_soundid = 0;     ///< 0..7: the effect source to use next
};
