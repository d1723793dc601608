#pragma once
// The round the draw's windows share: the one verification scoring it. Whoever builds the
// draw's windows makes one and hands it to each; the verification window's verification takes
// its place here while it lives, and the draw, the public display and the card check read it
// from here.

namespace orb::draw {

class Verification;

class RunningRound {
public:
    RunningRound() = default;
    RunningRound(const RunningRound&) = delete;
    RunningRound& operator=(const RunningRound&) = delete;

    // The verification of the round, nullptr while none lives.
    Verification* verification() const { return m_verification; }

private:
    friend class Verification;   // takes the place when made, leaves it when it goes
    Verification* m_verification = nullptr;
};

} // namespace orb::draw
