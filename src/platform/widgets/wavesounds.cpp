/*
 * Plays wave files through Qt Multimedia. Each call builds its own QSoundEffect, which deletes
 * itself once playback ends or loading fails. installWaveSounds points the shared services at one
 * WaveSounds that lasts for the whole program.
 */
#include "platform/widgets/wavesounds.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace orb::widgets {

void WaveSounds::play(const QString& wavePath)
{
    // Sounds are asynchronous and may overlap; without an audio device they stay silent.
    if (!QFileInfo::exists(wavePath))
        return;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(wavePath));
    QObject::connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The Loading test keeps an effect that is not yet playing alive while its file is still
        // loading.
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading)
            effect->deleteLater();
    });
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->play();
}

void installWaveSounds()
{
    static WaveSounds sounds;
    platform::services().sounds = &sounds;
}

} // namespace orb::widgets
