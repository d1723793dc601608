/*
 * Scrambles and unscrambles texts byte by byte with one reversible formula, and stores counts of
 * the bingo record through it.
 */
#include "app/scrambler.h"


namespace orb::app {

QString scrambleText(const QString& text, quint8 key)
{
    // Works on single-byte character codes, as the stored texts are Latin-1.
    const QByteArray in = text.toLatin1();
    QByteArray out(in.size(), '\0');
    // Each byte c becomes (key - 1 - c) mod 256; applying it twice gives c back. With the default
    // key, '0' (48) becomes 160 - 48 = 112, 'p'.
    const int m = key - 1;
    for (int i = 0; i < in.size(); ++i)
        out[i] = static_cast<char>((m - static_cast<quint8>(in[i]) + 256) % 256);
    return QString::fromLatin1(out);
}

QString storedCount(int count)
{
    return scrambleText(QString::number(count));
}

std::optional<int> readStoredCount(const QString& stored)
{
    if (stored.isEmpty())
        return std::nullopt;
    bool ok = false;
    // Unscrambling gives the digits back; whitespace around them is dropped before reading the
    // number.
    const int v = scrambleText(stored).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace orb::app
