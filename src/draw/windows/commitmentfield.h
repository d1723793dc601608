#pragma once
// The night's commitment C as the draw and the verification show it: one line on screen, heard
// by a screen reader in groups of four characters, the first 16 (the short form the public
// display shows) said first, so that an operator can compare it by ear with the hall's screen.
// A round that opens publishes a new C: that is told once, where the operator is.
#include "platform/widgets/readonlyfield.h"
#include "record/ledger.h"

#include <optional>

namespace orb::draw {

class CommitmentField : public widgets::ReadOnlyField {
    Q_OBJECT
public:
    explicit CommitmentField(QWidget* parent = nullptr);

    // Shows the caption of `night` (record::commitmentCaption). The first call only shows;
    // after it, a caption that changes is told in a short sentence with the short form of its
    // C ("Compromisso da rodada 2 publicado, início 4be5 1adc 0f3e 9a2b").
    void showNight(const std::optional<record::NightInfo>& night);
    // Nothing to show (the record could not be read).
    void showNothing();

protected:
    // The groups heard stand for the code's digits on screen.
    int shownOffset(int spokenOffset) const override;

private:
    void showCaption(const QString& caption);

    // What the last change showed, told once the key that made it is done: a ball that opens
    // the night and its round changes the caption twice, and only the last is heard.
    std::optional<record::NightInfo> m_changed;
    int m_changes = 0;
};

// `caption` with its hexadecimal code (32 digits or more) in groups of four, the first 16
// digits first: "… (C): início 4be5 1adc 0f3e 9a2b. Completo: 4be5 1adc …". Empty when the
// caption holds no such code.
QString spokenCommitment(const QString& caption);
// What is told when `night` has published a new C.
QString commitmentPublishedText(const record::NightInfo& night);
// What is told when the caption of `night` changes (the night opened or closed, a new C).
QString commitmentChangedText(const std::optional<record::NightInfo>& night);

} // namespace orb::draw
