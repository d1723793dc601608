#pragma once
// QR codes of the addresses the hall's screens and printed minutes show.

#include <QImage>
#include <QString>

namespace orb::platform {

// A QR code of `text`, one pixel a module with a quiet zone of four; null when it cannot be made.
QImage qrCode(const QString& text);

} // namespace orb::platform
