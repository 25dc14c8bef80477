/*
 * Simulates audio playback by counting ticks. A frame hook turns the growth of unscaled time into
 * a delta and hands it to the running sources, which move their main clip and one-shots along and
 * drop what has ended. Clips are loaded once per path and shared by pointer; a source looks up its
 * template clip on first need. The clip cache, listener settings and source roster sit in one
 * shared state.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <map>

#include "engine/ComponentRoster.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {

REGISTER_COMPONENT(AudioSource)

namespace {

struct AudioState {
  std::map<std::string, AudioClipPtr, std::less<>> clips;
  std::set<std::string, std::less<>> warned;  ///< paths already reported missing
  float listenerVolume = 1;
  bool listenerPaused = false;
  std::int64_t lastUnscaledTicks = 0;  ///< unscaled time at the previous advance
  detail::Roster<AudioSource> sources;
};

AudioState& state() {
  static AudioState s;
  return s;
}

std::int64_t ClipTicks(const AudioClip& clip) { return Time::SecondsToTicks(static_cast<double>(clip.length())); }

void ResetAudio() { state() = AudioState{}; }

}  // namespace

void detail::AdvanceAudio() {
  auto& s = state();
  const std::int64_t now = Time::SecondsToTicks(Time::unscaledTime());
  const std::int64_t delta = std::max<std::int64_t>(0, now - s.lastUnscaledTicks);
  // Stored before the pause check, so time spent paused is not made up afterwards: pausing at 10 s
  // and resuming at 15 s adds only the frame's own delta, not 5 s.
  s.lastUnscaledTicks = now;
  if (s.listenerPaused) return;
  s.sources.ForEachRunning([delta](AudioSource& source) { source.Advance(delta); });
}

ENGINE_FRAME_HOOK(FramePhase::Advance, 40, "Audio", &detail::AdvanceAudio)
ENGINE_FRAME_HOOK(FramePhase::Reset, 40, "Audio", &ResetAudio)

// clips

AudioClipPtr AudioClip::Load(std::string_view path) {
  auto& s = state();
  if (auto it = s.clips.find(path); it != s.clips.end()) return it->second;
  const AssetEntry* entry = Resources::FindAsset(path, "audio");
  if (entry == nullptr) {
    // emplace reports true only for a path not seen before, which limits the warning to one. The
    // miss itself is not cached, so a later call searches the manifest again.
    if (s.warned.emplace(path).second)
      Log::Warning("AudioClip: no audio clip \"" + std::string(path) + "\" in the manifest");
    return nullptr;
  }
  auto clip = std::make_shared<const AudioClip>(entry->path, std::max(0.0, entry->length));
  s.clips.emplace(std::string(path), clip);
  return clip;
}

AudioClipPtr AudioClip::Create(std::string name, double lengthSeconds) {
  return std::make_shared<const AudioClip>(std::move(name), std::max(0.0, lengthSeconds));
}

// listener

float AudioListener::volume() { return state().listenerVolume; }
void AudioListener::SetVolume(float volume) { state().listenerVolume = std::clamp(volume, 0.0f, 1.0f); }
bool AudioListener::pause() { return state().listenerPaused; }
void AudioListener::SetPause(bool paused) { state().listenerPaused = paused; }

// source

AudioSource::AudioSource() { state().sources.Add(this); }

void AudioSource::Resolve() const {
  if (resolved_) return;
  // Set before the lookup, so a missing clip is not searched for again by this source on every
  // call.
  resolved_ = true;
  if (!clip.empty()) clip_ = AudioClip::Load(clip);
}

void AudioSource::OnCreated() { Resolve(); }

void AudioSource::OnActivated() {
  if (playOnAwake) Play();
}

void AudioSource::OnDeactivated() { Stop(); }

const AudioClipPtr& AudioSource::GetClip() const {
  Resolve();
  return clip_;
}

void AudioSource::SetClip(AudioClipPtr replacement) {
  // Must come first: it gives the comparison the template's clip and keeps a later Resolve from
  // overwriting the replacement.
  Resolve();
  // Compares pointers, not names: assigning the same clip object lets it play on.
  if (replacement != clip_) {
    playing_ = false;
    paused_ = false;
    ticks_ = 0;
  }
  clip_ = std::move(replacement);
  clip = clip_ ? clip_->name() : std::string();
}

void AudioSource::Play() {
  Resolve();
  if (!clip_ || !isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  ticks_ = 0;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  ticks_ = 0;
  oneShots_.clear();
}

// The flag is independent of playing_, so it also holds one-shots when no main clip runs. Play,
// Stop, UnPause and a change of clip clear it.
void AudioSource::Pause() { paused_ = true; }

void AudioSource::UnPause() { paused_ = false; }

float AudioSource::time() const { return static_cast<float>(Time::TicksToSeconds(ticks_)); }

void AudioSource::PlayOneShot(const AudioClipPtr& shot, float /*volumeScale*/) {
  if (!shot || !isActiveAndEnabled()) return;
  oneShots_.push_back({shot, 0});
}

void AudioSource::Advance(std::int64_t deltaTicks) {
  if (playing_ && !paused_ && clip_) {
    const std::int64_t length = ClipTicks(*clip_);
    ticks_ += deltaTicks;
    if (loop) {
      // The remainder keeps the position right when a frame spans several passes: at 90 of 100
      // ticks, a delta of 250 gives 340 and leaves 40. The length check avoids a division by zero.
      ticks_ = length > 0 ? ticks_ % length : 0;
    } else if (ticks_ >= length) {
      playing_ = false;
      ticks_ = 0;
    }
  }
  if (paused_) return;  // a paused source holds its one-shots too
  for (OneShot& shot : oneShots_) shot.ticks += deltaTicks;
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.ticks >= ClipTicks(*shot.clip); });
}

}  // namespace engine
