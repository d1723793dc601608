/*
 * Makes the sounds and pictures the installation ships: WAV tones synthesized from lists of
 * (frequency, milliseconds) notes, and JPG placeholders drawn with QPainter. writeShippedMedia is
 * the entry point. It makes the subfolders and writes each file only when none exists at its path,
 * so a file the operator put there stays. writeToneWave builds the whole WAV file in memory
 * (header, then samples) and writes it in one call. writePicture and writeBanner paint a gradient
 * with centred text and save it as JPG.
 */
#include "app/installmedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>
#include <cmath>


namespace orb::app {

bool writeToneWave(const QString& path, const QList<QPair<double, int>>& notes, int sampleRate)
{
    QByteArray samples;
    for (const auto& [freq, ms] : notes) {
        // Samples per note, with multiplication before division. Example: 22050 Hz and 120 ms give
        // 22050*120/1000 = 2646 samples.
        const int n = sampleRate * ms / 1000;
        // The envelope ramps up over the first 0.01*sampleRate samples (about 220 at 22050 Hz, 10
        // ms). It then decays as exp(-3*i/n), reaching about 0.05 at the note's end.
        for (int i = 0; i < n; ++i) {
            // A soft attack and decay keeps the tones from clicking.
            const double env = std::min(1.0, i / (0.01 * sampleRate)) * std::exp(-3.0 * i / n);
            // A frequency of 0 writes silence for the note's length, as in the 30 ms gap of
            // TirarPedra. Peaks stay at 0.6 of full scale, so v*32767 never exceeds the qint16
            // range.
            const double v = freq > 0 ? std::sin(2 * M_PI * freq * i / sampleRate) * env * 0.6 : 0.0;
            const qint16 s = static_cast<qint16>(v * 32767);
            char le[2];
            // WAV stores PCM samples little-endian, whatever the host order.
            qToLittleEndian(s, le);
            samples.append(le, 2);
        }
    }
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { char b[4]; qToLittleEndian(v, b); wav.append(b, 4); };
    auto u16 = [&wav](quint16 v) { char b[2]; qToLittleEndian(v, b); wav.append(b, 2); };
    wav.append("RIFF");
    // The RIFF size counts every byte after this field: 4 for "WAVE", 8+16 for the fmt chunk and 8
    // for the data header make 36, plus the sample bytes.
    u32(36 + samples.size());
    wav.append("WAVEfmt ");
    // The fmt chunk is 16 bytes: PCM format 1, one channel, the sample rate, then byte rate =
    // rate*2 and block align 2, because each mono sample takes 2 bytes, then 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(sampleRate);
    u32(sampleRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(samples.size());
    wav.append(samples);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // False when the file cannot be opened or fewer bytes than the whole image were written.
    return f.write(wav) == wav.size();
}

static void writePicture(const QString& path, QSize size, const QString& title, const QString& subtitle, QColor colour)
{
    // An existing file is left untouched, even when its size or content differs.
    if (QFileInfo::exists(path))
        return;
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, colour.lighter(170));
    g.setColorAt(1, colour);
    p.fillRect(img.rect(), g);
    p.setPen(QPen(Qt::white, 6));
    p.drawRect(img.rect().adjusted(8, 8, -8, -8));
    // Sizes follow the picture height. A 300-high picture starts its title at 30 pt and its
    // subtitle at 300/18 = 16 pt; a 400-high picture uses 40 and 22.
    QFont f(QStringLiteral("Liberation Sans"), size.height() / 10, QFont::Bold);
    // A word wider than the picture would be cut, not wrapped: the title shrinks until its
    // longest word fits.
    const QRect titleBox = img.rect().adjusted(20, 20, -20, -size.height() / 2);
    for (const QString& word : title.split(QLatin1Char(' ')))
        while (f.pointSize() > 8 && QFontMetrics(f, &img).horizontalAdvance(word) > titleBox.width())
            f.setPointSize(f.pointSize() - 1);
    p.setFont(f);
    p.drawText(titleBox, Qt::AlignCenter | Qt::TextWordWrap, title);
    f.setPointSize(size.height() / 18);
    f.setBold(false);
    p.setFont(f);
    // The subtitle takes the lower half of the picture, below the title box, inside the same
    // 20-pixel margins.
    p.drawText(img.rect().adjusted(20, size.height() / 2, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, subtitle);
    p.end();
    // The format is given explicitly, so the file is JPG whether its suffix is .jpg or .JPG.
    img.save(path, "JPG", 85);
}

// The banner at the head of the result page, which names it by its bare file name.
static void writeBanner(const QString& path)
{
    if (QFileInfo::exists(path))
        return;
    QImage img(371, 47, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 371, 0);
    g.setColorAt(0, QColor(11, 61, 110));
    g.setColorAt(1, QColor(20, 120, 60));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 210, 74));
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 18, QFont::Bold));
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("RESULTADO DO BINGO"));
    p.end();
    img.save(path, "JPG", 90);
}

void writeShippedMedia(const QString& programFolder)
{
    QDir dir(programFolder);
    // Each sound is a list of (Hz, ms) notes played in order; Sortear lasts 120*3 + 260 = 620 ms.
    const struct { const char* name; QList<QPair<double, int>> notes; } sounds[] = {
        {"Click.WAV", {{1200, 40}}},
        {"Sortear.WAV", {{523, 120}, {659, 120}, {784, 120}, {1047, 260}}},
        {"TirarPedra.WAV", {{880, 90}, {0, 30}, {660, 180}}},
    };
    for (const auto& s : sounds) {
        const QString path = dir.filePath(QString::fromLatin1(s.name));
        if (!QFileInfo::exists(path))
            writeToneWave(path, s.notes);
    }
    // The folders are made first, because saving a picture needs its folder to exist.
    dir.mkpath(QStringLiteral("Rifa"));
    writePicture(dir.filePath(QStringLiteral("Rifa/SemImagem.jpg")), QSize(400, 300),
                 QStringLiteral("SEM IMAGEM"), QStringLiteral("Escolha uma imagem para a rifa"), QColor(120, 120, 120));
    writeBanner(dir.filePath(QStringLiteral("img_barra_bingo.jpg")));
    dir.mkpath(QStringLiteral("Public/imagem_menor"));
    writePicture(dir.filePath(QStringLiteral("Public/imagem_menor/Patrocinio1.JPG")), QSize(300, 400),
                 QStringLiteral("SEU PATROCINADOR AQUI"), QStringLiteral("Coloque as imagens dos patrocinadores nesta pasta"), QColor(20, 90, 170));
    writePicture(dir.filePath(QStringLiteral("Public/imagem_menor/Patrocinio2.JPG")), QSize(300, 400),
                 QStringLiteral("ANUNCIE NO BINGO"), QStringLiteral("Imagens JPG trocadas a cada seis segundos"), QColor(170, 60, 20));
}

} // namespace orb::app
