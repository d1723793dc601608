#pragma once
// The raffle records (Rifa_cad): finding one by the start of its name, and the picture and
// price a raffle shows and prints.

#include "platform/services/notice.h"
#include <QString>
#include <optional>

namespace orb::platform {
class Database;
}

namespace orb::raffle {

// The installed default picture: program folder + "Rifa/SemImagem.jpg".
QString defaultPicturePath();

// The picture a raffle shows for the path in its editor: that file when it exists, else the
// default picture when that exists, else none (empty). Never another raffle's picture.
QString picturePathFor(const QString& storedPath);

// The stored picture is named but gone.
bool pictureMissing(const QString& storedPath);
platform::Notice missingPictureNotice(const QString& storedPath);

// The price panel shows unless both the price and the date are blank.
bool priceShown(const QString& valor, const QString& data);

// `Codigo` of the first raffle, in table order, whose `Nome_rifa` begins with `start`
// (letter case counting).
std::optional<qint64> findRaffle(platform::Database& db, const QString& start);

} // namespace orb::raffle
