#pragma once
// Audio stand-ins. Nothing is heard headless: sources keep the play time of
// their clips, so that game code and tests read what a device would play.
//
// Clips are entries of the resource manifest of kind "audio"; their "length"
// (seconds) is what a source plays. Play time advances in step 6 of the frame
// (FramePhase::Advance) by UNSCALED time: sound plays in real time whatever
// the time scale, as on a device. AudioListener's pause halts every source.
//
// AudioSource: one main clip (Play, Stop, Pause, UnPause; isPlaying and time
// speak of it alone) and any number of one-shots over it (PlayOneShot), each
// ending after its clip's length; Stop ends both. A clip that does not loop
// stops after its length. A disabled source, or one on an inactive object,
// is silent: it cannot start, and disabling or deactivating it stops it. With
// playOnAwake the main clip starts whenever the source becomes active.
// Assigning another clip stops the main clip (not the one-shots). Pause holds
// the main clip and the one-shots. A source
// without a clip plays nothing. In a template the clip is its store path:
//   { "type": "AudioSource", "fields": { "clip": "AssetsPackage/Sounds/BGM", "loop": true } }

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

namespace detail {
void AdvanceAudio();
}

class AudioClip {
 public:
  /// The manifest's clip at a store path, cached; nullptr (and one warning per
  /// path) when there is no entry of kind "audio".
  static std::shared_ptr<const AudioClip> Load(std::string_view path);
  /// A clip made by code (no manifest entry).
  static std::shared_ptr<const AudioClip> Create(std::string name, double lengthSeconds);

  const std::string& name() const { return name_; }             ///< the store path for manifest clips
  float length() const { return static_cast<float>(length_); }  ///< seconds

  AudioClip(std::string name, double lengthSeconds) : name_(std::move(name)), length_(lengthSeconds) {}

 private:
  std::string name_;
  double length_;  ///< seconds
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// The ear of the scene: a global volume and a global pause.
class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  ///< clamped to 0..1
  static bool pause();
  static void SetPause(bool paused);  ///< halts the play time of every source
};

class AudioSource : public Component {
 public:
  AudioSource();

  // settings (template fields)
  float volume = 1;  ///< 0..1, read clamped
  bool loop = false;
  bool mute = false;        ///< silent, the clip still runs
  bool playOnAwake = true;  ///< the main clip starts whenever the source becomes active
  float spatialBlend = 0;   ///< 0 flat (2D) .. 1 positional (3D)

  // main clip
  const AudioClipPtr& GetClip() const;
  void SetClip(AudioClipPtr clip);  ///< another clip stops the main clip
  /// Starts the main clip from its beginning; nothing without a clip or while silent.
  void Play();
  void Stop();  ///< the main clip and every one-shot
  void Pause();
  void UnPause();
  bool isPlaying() const { return playing_ && !paused_; }  ///< the main clip only
  float time() const;                                      ///< seconds into the main clip

  // one-shots
  /// Plays `clip` once over whatever plays; nothing for nullptr or while silent.
  /// Headless the volume scale has no effect.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
  int activeOneShots() const { return static_cast<int>(oneShots_.size()); }

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(AudioSource, clip, volume, loop, mute, playOnAwake, spatialBlend)

 private:
  friend void detail::AdvanceAudio();

  struct OneShot {
    AudioClipPtr clip;
    std::int64_t ticks;  ///< played so far
  };

  void Resolve() const;
  void Advance(std::int64_t deltaTicks);

  std::string clip;  ///< the template's store path of the main clip

  mutable AudioClipPtr clip_;
  mutable bool resolved_ = false;
  bool playing_ = false;
  bool paused_ = false;
  std::int64_t ticks_ = 0;  ///< main clip play time
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
