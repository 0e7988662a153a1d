#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween (DOTween::Sequence()).
//   Sequence s = DOTween::Sequence();
//   s.Append(DOMove(a, p, 0.4f)).Join(DOScale(b, 2.0f, 0.4f)).AppendInterval(0.2f).AppendCallback([] { ... });
// Nested tweens start (take their start values) when the timeline reaches them. A sequence's own
// ease defaults to Linear and bends the timeline; LoopType::Incremental loops it like Restart.
// Content may only be added before the sequence starts; added tweens are no longer run on their own.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

namespace detail {

class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // False with an error log when the sequence started or the tween cannot be nested.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween);
    bool InsertCallback(double at, std::function<void()> callback);
    bool Append(const std::shared_ptr<TweenCore>& tween) { return Insert(_duration, tween); }
    bool Join(const std::shared_ptr<TweenCore>& tween) { return Insert(_lastStart, tween); }
    bool AppendInterval(double seconds);
    bool PrependInterval(double seconds);
    double Length() const { return _duration; }

    double LoopDuration() const override { return _duration; }
    void Release() override;

protected:
    void ApplyLoop(int loopIndex, double inLoop) override;
    void BeginLoop(int loopIndex) override;
    void Rewind() override;

private:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        bool fired = false;
    };
    bool CanEdit(const char* what) const;
    void Place(Item item);
    void MoveTo(double p, bool raiseCallbacks);
    void ResetCallbacks(bool keepAtCurrent);

    std::vector<Item> _items;  // by start time, then by insertion
    double _duration = 0;
    double _lastStart = 0;
    double _lastPos = 0;
};

}  // namespace detail

class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::SequenceCore> core);

    // At the current end.
    Sequence& Append(const Tween& tween);
    // At the start of the last tween appended, joined or inserted.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Moves everything later by the interval.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);

    Tween AsTween() const { return Tween(_core); }
    operator Tween() const { return AsTween(); }

private:
    detail::SequenceCore* Seq() const;
};

}  // namespace Engine
