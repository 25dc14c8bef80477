// Sequences: a timeline of nested tweens and calls. Within one loop the play
// head moves from event to event (every start, loop end and end of a nested
// tween, every call), so that one long frame fires everything in time order.
#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenCore.h"

namespace engine {
namespace detail {
namespace {

// Plays nested tweens and calls along one timeline, itself driven as a tween. The builder methods
// vet both handles, freeze the nested tween and place it, which also sets the sequence's length.
// During play, MoveLocal cuts a move at the event times and hands each piece to StepForward or
// StepBackward, which move the children and fire the calls. Any callback may kill or rewind the
// sequence, so the steps compare the generation taken at the start and abandon the move when it
// has changed.
struct SequenceEntry {
  Ticks start = 0;
  std::shared_ptr<TweenCore> tween;  ///< a nested tween, or
  std::function<void()> callback;    ///< a call at `start`
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  std::vector<SequenceEntry> entries;  ///< by start time, then by order of addition
  Ticks lastStart = 0;                 ///< where Join places the next tween

  bool IsSequence() const override { return true; }

  /// Places an entry after every entry that starts no later.
  void Place(SequenceEntry entry) {
    // upper_bound lands behind entries with an equal start, which keeps the order of addition
    // among them.
    const auto at = std::upper_bound(entries.begin(), entries.end(), entry.start,
                                     [](Ticks t, const SequenceEntry& e) { return t < e.start; });
    lastStart = entry.start;
    const Ticks end = entry.tween ? entry.start + entry.tween->Span() : entry.start;
    // The length only grows here: a 1 s tween inserted at 5 s into a 2 s sequence makes it 6 s,
    // while one inserted at 0 changes nothing. The span is read just once, so the child's timing
    // must be frozen before this.
    duration = std::max(duration, end);
    entries.insert(at, std::move(entry));
  }

  // Looks through every level of nesting. Nestable relies on it to refuse a ring, whose shared
  // pointers would keep each other alive.
  bool Contains(const TweenCore* other) const override {
    for (const auto& e : entries)
      if (e.tween && (e.tween.get() == other || e.tween->Contains(other))) return true;
    return false;
  }

  // A sequence has no value of its own; its effect comes from moving the children in MoveLocal.
  void Render(Ticks /*localTicks*/) override {}

  void MoveLocal(Ticks from, Ticks to, TweenMode mode) override {
    // Keeps the sequence alive if a callback drops the last other reference to it during the move.
    const auto self = shared_from_this();
    const std::uint64_t gen = generation;
    const std::vector<Ticks>& events = LocalEvents();
    Ticks cur = from;
    if (to >= from) {
      // Runs at least once even when from equals to, so calls and empty tweens at time 0 get their
      // turn in a sequence of no length. With events 0, 4 and 10, a move from 0 to 10 becomes 0 to
      // 4, then 4 to 10.
      do {
        Ticks next = to;
        const auto it = std::upper_bound(events.begin(), events.end(), cur);
        if (it != events.end() && *it < next) next = *it;
        if (!StepForward(cur, next, mode, gen)) return;
        cur = next;
      } while (cur < to);
    } else {
      do {
        Ticks next = to;
        auto it = std::lower_bound(events.begin(), events.end(), cur);
        // Stepping back from lower_bound finds the last event strictly before cur, so each pass
        // makes progress.
        if (it != events.begin() && *(--it) > next) next = *it;
        if (!StepBackward(cur, next, mode, gen)) return;
        cur = next;
      } while (cur > to);
    }
  }

  void RestartLoop() override { RewindChildren(); }

  void EndLoopState() override {
    // Puts the children at their ends without callbacks, so that the backward steps that follow
    // have something to undo.
    for (const auto& e : entries)
      if (e.tween && !e.tween->killed) e.tween->SetSpanPos(e.tween->Span(), TweenMode::Silent);
  }

  void RewindChildren() override {
    // Goes from last to first so that, when several tweens drive one property, the earliest start
    // value is written last and stays.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->tween) it->tween->Rewind(true);
    zeroPending_ = true;
  }

  void KillChildren() override {
    for (const auto& e : entries)
      if (e.tween) e.tween->Kill(false);
  }

  void LockChildren() override {
    for (const auto& e : entries) {
      if (!e.tween) continue;
      e.tween->locked = true;
      e.tween->LockChildren();
    }
  }

  // Killed children keep their entries, so the sequence's length and the timing of the rest do not
  // change. A tween that does not match passes the request on, which reaches children of nested
  // sequences.
  void DropTarget(InstanceId targetId) override {
    for (const auto& e : entries) {
      if (!e.tween || e.tween->killed) continue;
      if (e.tween->hasTarget && (e.tween->target.id() == targetId || e.tween->targetOwner == targetId)) {
        e.tween->Kill(false);
      } else {
        e.tween->DropTarget(targetId);
      }
    }
  }

  void CollectEvents(Ticks offset, std::vector<Ticks>& out) const override {
    const Ticks base = offset + delay;
    out.push_back(base);
    const int loopCount = loops < 0 ? 1 : loops;
    const std::vector<Ticks>& events = LocalEvents();
    for (int k = 0; k < loopCount; ++k) {
      // Odd yoyo loops run backwards, so their events are mirrored: in a loop of 10, an event at 4
      // comes at 6. Order and repeats do not matter here, since LocalEvents sorts and removes
      // duplicates.
      const bool reversed = loopType == LoopType::Yoyo && k % 2 == 1;
      for (Ticks e : events) out.push_back(base + duration * k + (reversed ? duration - e : e));
    }
  }

 private:
  /// Every time inside one loop where something happens, ascending.
  const std::vector<Ticks>& LocalEvents() const {
    if (eventsReady_) return events_;
    // Both ends of the loop count as events even when no entry touches them, as after an interval.
    events_ = {0, duration};
    for (const auto& e : entries) {
      if (e.tween) {
        e.tween->CollectEvents(e.start, events_);
      } else {
        events_.push_back(e.start);
      }
    }
    std::sort(events_.begin(), events_.end());
    events_.erase(std::unique(events_.begin(), events_.end()), events_.end());
    eventsReady_ = locked;  // the layout is final once the sequence started or was nested
    return events_;
  }

  /// A child still to be moved: not killed, and killed now when its target is gone.
  static bool Live(TweenCore& child) {
    if (child.killed) return false;
    if (!child.TargetLost()) return true;
    child.Kill(false);
    return false;
  }

  /// Moves every entry to `next`, no event lying strictly between `cur` and `next`.
  bool StepForward(Ticks cur, Ticks next, TweenMode mode, std::uint64_t gen) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const SequenceEntry& e = entries[i];
      // Entries are sorted by start, so none after this one can be due.
      if (e.start > next) break;
      if (!e.tween) {
        // The range excludes cur and includes next, so a call on the border of two steps fires
        // once. That would miss a call at 0, which zeroPending_ covers.
        const bool due = (cur < e.start && e.start <= next) || (zeroPending_ && e.start == 0 && cur == 0);
        if (due && mode != TweenMode::Silent) Fire(e.callback);
        if (Interrupted(gen)) return false;
        continue;
      }
      TweenCore& child = *e.tween;
      if (!Live(child)) continue;
      const Ticks span = child.Span();
      const Ticks p = std::min(next - e.start, span);
      // A child already at or past p is left alone. An empty child never has p above its position,
      // so its complete flag decides instead.
      if (p > child.SpanPos() || (span == 0 && !child.complete)) {
        child.SetSpanPos(p, mode);
        if (Interrupted(gen)) return false;
      }
    }
    // Reached only by an uninterrupted step; after a rewind from a callback the flag stays set for
    // the new run.
    zeroPending_ = false;
    return true;
  }

  bool StepBackward(Ticks cur, Ticks next, TweenMode mode, std::uint64_t gen) {
    // Undoes later entries before earlier ones, the reverse of StepForward.
    for (std::size_t i = entries.size(); i-- > 0;) {
      const SequenceEntry& e = entries[i];
      // Must go on rather than stop: in this direction the entries not yet reached come first.
      if (e.start > cur) continue;
      if (!e.tween) {
        // Mirrors the forward range: next is included and cur is not, so a call at 4 fires on the
        // step from 10 to 4 and not again from 4 to 0.
        const bool due = next <= e.start && e.start < cur;
        if (due && mode != TweenMode::Silent) Fire(e.callback);
        if (Interrupted(gen)) return false;
        continue;
      }
      TweenCore& child = *e.tween;
      if (!Live(child)) continue;
      // A child starting at 4 with span 3 is put at 0 when next is 2, and at 3 when next is 10.
      const Ticks p = std::clamp<Ticks>(next - e.start, 0, child.Span());
      if (p < child.SpanPos()) {
        child.SetSpanPos(p, mode);
        if (Interrupted(gen)) return false;
      } else if (child.Span() == 0 && child.complete && next <= e.start && e.start < cur) {
        child.complete = false;  // passed going back: it fires again going forwards
        child.startFired = false;
      }
    }
    return true;
  }

  mutable std::vector<Ticks> events_;
  mutable bool eventsReady_ = false;
  bool zeroPending_ = true;  ///< the calls at time 0 of this loop have not fired yet
};

/// The sequence behind a handle, when it may still be built.
std::shared_ptr<SequenceCore> Buildable(const std::weak_ptr<TweenCore>& weak, const char* what) {
  // An expired handle and a core that is not a sequence both come out as null, so one test covers
  // them.
  auto core = std::dynamic_pointer_cast<SequenceCore>(weak.lock());
  if (core == nullptr || core->killed) {
    Log::Error(std::string("Sequence::") + what + ": the sequence is not alive");
    return nullptr;
  }
  if (core->locked) {
    Log::Error(std::string("Sequence::") + what + ": refused once the sequence has started or was nested");
    return nullptr;
  }
  return core;
}

/// The tween to nest, when it may be nested in `sequence`.
std::shared_ptr<TweenCore> Nestable(const SequenceCore& sequence, const std::shared_ptr<TweenCore>& tween,
                                    const char* what) {
  const char* fault = nullptr;
  // Has to come first, as the later tests dereference the tween.
  if (tween == nullptr || tween->killed) {
    fault = "the tween is not alive";
  } else if (tween->nested) {
    fault = "the tween is already in a sequence";
  } else if (tween->started || tween->locked) {
    fault = "the tween has already started";
  } else if (tween.get() == &sequence || tween->Contains(&sequence)) {
    fault = "a sequence cannot hold itself";
  } else if (tween->loops < 0) {
    fault = "a tween with infinite loops has no end inside a sequence";
  }
  if (fault != nullptr) {
    Log::Error(std::string("Sequence::") + what + ": " + fault);
    return nullptr;
  }
  return tween;
}

}  // namespace
}  // namespace detail

using detail::SequenceCore;
using detail::SequenceEntry;
using detail::Ticks;

namespace {

/// Places `child` at `at`, or at the last addition's start (`join`), or at the end.
void Nest(const std::weak_ptr<detail::TweenCore>& self, const std::weak_ptr<detail::TweenCore>& child, const char* what,
          bool join, const Ticks* at) {
  auto core = detail::Buildable(self, what);
  if (core == nullptr) return;
  auto nested = detail::Nestable(*core, child.lock(), what);
  if (nested == nullptr) return;
  nested->nested = true;
  // Freezes the child and everything under it before Place reads its span.
  nested->locked = true;
  nested->LockChildren();
  // After appending a 2 s tween to an empty sequence, Join starts the next at 0 and Append at 2 s.
  const Ticks start = at != nullptr ? *at : (join ? core->lastStart : core->duration);
  core->Place(SequenceEntry{start, nested, nullptr});
}

}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  Nest(core_, tween.core_, "Append", false, nullptr);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  Nest(core_, tween.core_, "Join", true, nullptr);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  const Ticks at = detail::SecondsToTweenTicks(atSeconds);
  Nest(core_, tween.core_, "Insert", false, &at);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto core = detail::Buildable(core_, "AppendInterval")) {
    // A Join after this starts where the gap begins, while an Append starts after it.
    core->lastStart = core->duration;
    core->duration += detail::SecondsToTweenTicks(seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto core = detail::Buildable(core_, "PrependInterval")) {
    const Ticks shift = detail::SecondsToTweenTicks(seconds);
    // Every start moves by the same amount, so the entries stay sorted.
    for (auto& e : core->entries) e.start += shift;
    core->duration += shift;
    core->lastStart = 0;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // Takes no time, so the length stays the same, but a Join that follows starts at this call.
  if (auto core = detail::Buildable(core_, "AppendCallback"))
    core->Place(SequenceEntry{core->duration, nullptr, std::move(callback)});
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  // A call beyond the end lengthens the sequence up to its time.
  if (auto core = detail::Buildable(core_, "InsertCallback"))
    core->Place(SequenceEntry{detail::SecondsToTweenTicks(atSeconds), nullptr, std::move(callback)});
  return *this;
}

Sequence Tweens::NewSequence() {
  auto core = detail::MakeCore<SequenceCore>();
  return Sequence(core);
}

}  // namespace engine
