#pragma once
#include <QString>

namespace orb::app {

// Sounds and pictures the installation ships, made here rather than kept as binaries;
// files already present (the operator's own) are never replaced.
void writeShippedMedia(const QString& programFolder);

// A short synthesized sound as a 16-bit mono WAV file.
bool writeToneWave(const QString& path, const QList<QPair<double, int>>& notes, int sampleRate = 22050);

} // namespace orb::app
