#pragma once
// Wave sounds on the sound device, for the program that plays them (the manager's draw). The
// common services start silent; this is kept apart so a program without sounds does not
// need Qt Multimedia.

#include "platform/services/services.h"

namespace orb::widgets {

class WaveSounds : public platform::Sounds {
public:
    void play(const QString& wavePath) override;
};

// Replaces the silent sounds of installRealServices() with the sound device.
void installWaveSounds();

} // namespace orb::widgets
