#pragma once
// The round the draw's windows share: the one verification scoring it and the counts of its
// balls. Each session has one, made with the first draw window it opens; whoever builds the
// draw's windows hands it to each. The verification window's verification takes its place
// here while it lives, and the draw, the public display and the card check read it from here.

namespace orb::draw {

class Verification;

// The balls of the round under way, as the draw and the verification count them.
struct DrawCounters {
    int drawnBall = 0;         // the ball the draw picked and has not yet handed over
    int checkedBalls = 0;      // balls the verification has scored in this round
    int fallStep = 0;          // frame of the falling ball's animation; 0 when still
    bool drawStarted = false;  // the draw has drawn since it was last zeroed
    int lastBall = 0;          // the ball scored last
};

class RunningRound {
public:
    RunningRound() = default;
    RunningRound(const RunningRound&) = delete;
    RunningRound& operator=(const RunningRound&) = delete;

    // The verification of the round, nullptr while none lives.
    Verification* verification() const { return m_verification; }

    DrawCounters counters;

private:
    friend class Verification;   // takes the place when made, leaves it when it goes
    Verification* m_verification = nullptr;
};

} // namespace orb::draw
