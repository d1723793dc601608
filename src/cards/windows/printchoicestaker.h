#pragma once
// A window the generate-and-print window opens with its print choices, by the name it is
// registered under (the card layout designer): the choices go over as values, and this
// window needs to know no more of the one it opens, which stands above it.

namespace orb::cards {

struct PrintChoices;

class PrintChoicesTaker {
public:
    virtual ~PrintChoicesTaker() = default;
    // The choices before the window shows.
    virtual void setChoices(const PrintChoices& choices) = 0;
};

} // namespace orb::cards
