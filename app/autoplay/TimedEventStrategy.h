#pragma once
// The timed event's pages, answered as a player who wants the event: the offer is accepted, the
// reward taken with its video (watched to its end), a failed event given up and the information
// page closed. It presses the frontmost open page's button.
#include "app/autoplay/ScreenStrategy.h"

namespace App::Autoplay {

class TimedEventStrategy : public ScreenStrategy {
public:
    // Frames a player waits for a rewarded video to play and close (half a minute at 120 a second).
    static constexpr int kMaxVideoFrames = 120 * 30;

    std::string_view Name() const override { return "timed event"; }
    std::optional<std::string> Act(Engine::InputSimulator& input) override;
    // After a video button: while the video is on its way or playing, and at most kMaxVideoFrames.
    bool Holds() override;

private:
    int _videoFrames = 0;
};

}  // namespace App::Autoplay
