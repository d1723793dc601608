// The public display's state on a hand-stepped clock: how long the enlarged number stays,
// the sponsor rotation, the picture under the enlarged number and the per-number pictures.

#include "draw/publicdisplay.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;
using namespace orb::test;

namespace {

// A board with every one of its 76 entries value-initialised, so numbers 1..75 index it directly.
// Passed to enterNumber wherever no number should count as already called; entryRefusals copies it
// and marks one slot to make a number count as called.
const std::array<BoardColour, 76> Fresh{};

// A "Public" folder with its three picture folders.
struct PublicFolder {
    // Each test builds its own temporary folder, and every settings file and picture it writes
    // lives under it. That keeps what one test leaves behind out of the next.
    QTemporaryDir dir;
    // Creates the three picture folders up front, so helpers can write straight into
    // "imagem_menor/...", "imagem_maior/..." and "Imagem_por_num/..." without making folders. The
    // names keep their exact case because later paths spell them the same way.
    PublicFolder()
    {
        for (const char* sub : {"imagem_menor", "imagem_maior", "Imagem_por_num"})
            QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    }
    // Joins a relative name, which may include one of the subfolders such as "imagem_menor/a.jpg",
    // onto the temporary folder.
    QString path(const QString& rel) const { return QDir(dir.path()).filePath(rel); }
    // Writes a 40x30 single-colour image as JPEG whatever the extension in rel says, so "b.JPG"
    // and "c.Jpg" are real pictures despite their case. A failing QVERIFY here returns only from
    // this helper, but it still marks the running test as failed.
    void picture(const QString& rel, QColor colour = Qt::blue) const
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(path(rel), "JPG"));
    }
    // Writes raw bytes without any image encoding: settings files, and non-picture content such as
    // "not a picture" or "not a jpeg at all" that must be skipped or reported.
    void file(const QString& rel, const QByteArray& bytes) const
    {
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Reduces a full path to its file name so expectations stay independent of the temporary folder.
// An empty path stays empty, which lets rows expect "" when no picture was chosen.
QString name(const QString& path) { return path.isEmpty() ? QString() : QFileInfo(path).fileName(); }

} // namespace

// Every slot builds its own TestServices and PublicFolder and drives the display only through
// tick(), with no real timer.
class TestPublicDisplay : public QObject {
    Q_OBJECT

private slots:
    // The enlarged number hides after TEMPO ticks; 2 without the key, 8 without the file.
    void enlargedTime_data()
    {
        // settingsFile is the exact content of img_tmp.ini, and ticks is both the expected
        // enlargedSeconds and the number of ticks until the number hides.
        QTest::addColumn<QByteArray>("settingsFile");
        QTest::addColumn<int>("ticks");
        QTest::newRow("TEMPO=5") << QByteArray("[TEMPO_IMAGEM]\r\nTEMPO=5\r\n") << 5;
        // A byte-order mark, a section and key in lower case, and spaces around "=" must still be
        // read, giving 3.
        QTest::newRow("key in lower case, marked UTF-8") << QByteArray("\xEF\xBB\xBF[tempo_imagem]\ntempo = 3\n") << 3;
        // The section is there but TEMPO is not, so the 2-tick value applies.
        QTest::newRow("no key") << QByteArray("[TEMPO_IMAGEM]\r\nOUTRO=9\r\n") << 2;
        // TEMPO under a different section does not count, so this also gives 2.
        QTest::newRow("key in another section") << QByteArray("[OUTRA]\r\nTEMPO=9\r\n") << 2;
        // An empty array makes the test write no img_tmp.ini at all, which is the case that gives
        // 8.
        QTest::newRow("no file") << QByteArray() << 8;
    }
    void enlargedTime()
    {
        QFETCH(QByteArray, settingsFile);
        QFETCH(int, ticks);
        TestServices services;
        PublicFolder pub;
        // Only non-empty content is written, so the "no file" row really has no settings file.
        if (!settingsFile.isEmpty())
            pub.file(QStringLiteral("img_tmp.ini"), settingsFile);
        PublicDisplay d(pub.dir.path());
        // prepareShow is where the settings are read: enlargedSeconds is checked right after it,
        // before any number is entered.
        d.prepareShow();
        QCOMPARE(d.enlargedSeconds, ticks);
        d.tick(); // a tick before the number does not count towards its time
        d.tick();
        // A fresh board has no called number, so "7" must be accepted and start the enlarged
        // display.
        QVERIFY(d.enterNumber(QStringLiteral("7"), Fresh).registerNumber);
        int shown = 0;
        // The 20-tick bound stops a display that never hides from looping forever, and the compare
        // below then fails instead. For TEMPO=5 the loop runs 5 times.
        while (d.enlargedShowing && shown < 20) {
            d.tick();
            ++shown;
        }
        QCOMPARE(shown, ticks);
    }

    // Three sponsors change every six ticks: 0, 1, 2, 0; while a number is enlarged the
    // rotation holds, but the last picture still wraps to the first.
    void sponsorRotation()
    {
        TestServices services;
        PublicFolder pub;
        // Three pictures whose extensions differ only in case. Together with notes.txt below, the
        // count of 3 shows that case does not matter and a text file is left out.
        for (const char* n : {"a.jpg", "b.JPG", "c.Jpg"})
            pub.picture(QStringLiteral("imagem_menor/") + QString::fromLatin1(n));
        pub.file(QStringLiteral("imagem_menor/notes.txt"), "not a picture");
        // TEMPO=30 keeps the enlarged number up through the 12 + 6 ticks below, so the rotation
        // under it can be watched without it hiding.
        pub.file(QStringLiteral("img_tmp.ini"), "[TEMPO_IMAGEM]\nTEMPO=30\n");
        PublicDisplay d(pub.dir.path());
        d.prepareShow();
        // listFolders fills the sponsor list that the count below reads.
        d.listFolders();
        QCOMPARE(d.sponsorPictures().size(), 3);
        d.setSponsors(true);
        QVERIFY(d.sponsorPanelsVisible);
        // Starts with the picture shown before any tick, so only changes are appended.
        QStringList seen{name(d.sponsorPicture)};
        QList<int> changedAt;
        // tick() returns true on ticks where the picture changed. Nineteen ticks give changes at
        // 1, 7, 13 and 19: one on the first tick, then one every six.
        for (int tick = 1; tick <= 19; ++tick) {
            if (d.tick())
                changedAt << tick;
            if (name(d.sponsorPicture) != seen.last())
                seen << name(d.sponsorPicture);
        }
        QCOMPARE(changedAt, (QList<int>{1, 7, 13, 19}));
        QCOMPARE(seen, (QStringList{"a.jpg", "b.JPG", "c.Jpg", "a.jpg", "b.JPG"}));

        // Enlarged: held at "b", then wrapping from the last.
        QVERIFY(d.enterNumber(QStringLiteral("12"), Fresh).registerNumber);
        for (int i = 0; i < 12; ++i)
            d.tick();
        QCOMPARE(name(d.sponsorPicture), QStringLiteral("b.JPG"));
        // Forces the index to the last of the three pictures without changing the shown picture.
        // The next advance then has to wrap, and six ticks later "a.jpg" shows even though the
        // number is still enlarged.
        d.sponsorIndex = 2;
        for (int i = 0; i < 6; ++i)
            d.tick();
        QCOMPARE(name(d.sponsorPicture), QStringLiteral("a.jpg"));
        QVERIFY(d.enlargedShowing);
        QVERIFY(!d.sponsorPanelsVisible);
    }

    // A different large picture for each number; with one picture, that one every time.
    void largePicture_data()
    {
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QList<int>>("script");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one picture") << QStringList{"only.jpg"} << QList<int>{0, 0, 0, 0} << QStringList{"only.jpg", "only.jpg"};
        QTest::newRow("never the previous one")
            << QStringList{"p1.jpg", "p2.jpg"} << QList<int>{0, 0, 0, 1} << QStringList{"p1.jpg", "p2.jpg"};
    }
    void largePicture()
    {
        QFETCH(QStringList, pictures);
        QFETCH(QList<int>, script);
        QFETCH(QStringList, shown);
        TestServices services;
        // The scripted values take the place of random draws. With two pictures, the row expects
        // the second number to get the other picture.
        services.random.script = script;
        PublicFolder pub;
        for (const QString& p : pictures)
            pub.picture(QStringLiteral("imagem_maior/") + p);
        PublicDisplay d(pub.dir.path());
        d.prepareShow();
        d.listFolders();
        // Sponsors on is what gives the enlarged number a picture and the taller 385 panel.
        // panelAndClicks shows 225 and no picture without it.
        d.setSponsors(true);
        QStringList got;
        for (const char* n : {"5", "6"}) {
            QVERIFY(d.enterNumber(QString::fromLatin1(n), Fresh).registerNumber);
            got << name(d.enlargedPicture);
        }
        QCOMPARE(got, shown);
        QCOMPARE(d.enlargedHeight, 385);
    }

    // The per-number picture: two digits then "#" or "="; an unreadable name or picture is
    // told once per file and the search goes on.
    void perNumberPicture_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QStringList>("unreadable");
        // Two pictures for 07, with "#" and with "=", plus x.jpg, whose name lacks the two digits
        // and sign.
        const QStringList all{"07#a.jpg", "07=a.JPG", "x.jpg"};
        // "7" is matched as "07". Of the two candidates the first by name wins, and "#" sorts
        // before "=".
        QTest::newRow("7 finds 07, first by name") << all << "7" << "07#a.jpg" << QStringList();
        QTest::newRow("07 finds 07") << all << "07" << "07#a.jpg" << QStringList();
        QTest::newRow("equals sign") << QStringList{"07=a.JPG", "x.jpg"} << "7" << "07=a.JPG" << QStringList();
        // No picture matches 8, so nothing is shown, and x.jpg is reported once because its name
        // cannot be read as a number picture.
        QTest::newRow("no picture for 8") << all << "8" << "" << QStringList{"x.jpg"};
        // The broken file holds text instead of JPEG data. It is reported, and the search goes on
        // to the next file for 09.
        QTest::newRow("broken picture, next one taken")
            << QStringList{"09#broken.jpg", "09#good.jpg"} << "9" << "09#good.jpg" << QStringList{"09#broken.jpg"};
    }
    void perNumberPicture()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, entry);
        QFETCH(QString, picture);
        QFETCH(QStringList, unreadable);
        TestServices services;
        PublicFolder pub;
        for (const QString& f : files) {
            // Any file named with "broken" gets non-image bytes, and all others get a real JPEG.
            if (f.contains(QLatin1String("broken")))
                pub.file(QStringLiteral("Imagem_por_num/") + f, "not a jpeg at all");
            else
                pub.picture(QStringLiteral("Imagem_por_num/") + f);
        }
        pub.picture(QStringLiteral("imagem_maior/big.jpg"));
        PublicDisplay d(pub.dir.path());
        d.prepareShow();
        d.listFolders();
        d.setSponsors(true);
        // The returned Entry carries whether the number is registered and the notices to show, and
        // the display state is read from d.
        const PublicDisplay::Entry e = d.enterNumber(entry, Fresh);
        QVERIFY(e.registerNumber);
        QCOMPARE(name(d.enlargedPicture), picture);
        // The enlarged number is the entry as typed, so "07" stays "07" and "7" stays "7".
        QCOMPARE(d.enlargedNumber, entry);
        QCOMPARE(e.notices.size(), unreadable.size());
        for (int i = 0; i < unreadable.size(); ++i) {
            const QString text = e.notices.at(i).text;
            // The notice names the full path with native separators, so the expectation builds it
            // the same way.
            QVERIFY2(text.contains(QStringLiteral("Falha na Leitura de uma arquivo de imagem com esse nome: ")
                                   + QDir::toNativeSeparators(pub.path(QStringLiteral("Imagem_por_num/") + unreadable.at(i)))),
                     qPrintable(text));
            QVERIFY(text.endsWith(QStringLiteral("sinal de igual, caso contrário, dá falha a Leitura pelo programa")));
        }
        // Told once: a number searches every file, the next one finds nothing new to tell.
        d.enterNumber(QStringLiteral("70"), Fresh);
        QVERIFY(d.enterNumber(QStringLiteral("71"), Fresh).notices.isEmpty());
        // And the clock goes on: the enlarged number still hides in time.
        for (int i = 0; i < d.enlargedSeconds; ++i)
            d.tick();
        // No settings file is written here, so enlargedSeconds is the 8 seen in enlargedTime, and
        // that many ticks must hide the number.
        QVERIFY(!d.enlargedShowing);
    }

    void entryRefusals_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A single space counts as no entry and gets a notice with an empty title.
        QTest::newRow("empty") << " " << "" << "Informe uma Pedra...";
        // 0 and 76 fall just outside 1..75, and both refusals carry a title.
        QTest::newRow("0") << "0" << "ORBALUME 5" << "Pedra inválida, fora da grade(1..75)!";
        QTest::newRow("76") << "76" << "ORBALUME 5" << "Pedra inválida, fora da grade(1..75)!";
        // "33" is refused only because the test marks slot 33 Lime below.
        QTest::newRow("called") << "33" << "" << "Esta pedra já foi Chamada, confira as pedras que já foram chamadas!";
    }
    void entryRefusals()
    {
        QFETCH(QString, entry);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestServices services;
        PublicFolder pub;
        PublicDisplay d(pub.dir.path());
        d.prepareShow();
        auto board = Fresh;
        // Marking slot 33 is what makes 33 count as already called, since every other slot stays
        // value-initialised.
        board[33] = BoardColour::Lime;
        const PublicDisplay::Entry e = d.enterNumber(entry, board);
        // A refused entry is not registered, does not enlarge anything and gives exactly one
        // notice.
        QVERIFY(!e.registerNumber);
        QVERIFY(!d.enlargedShowing);
        QCOMPARE(e.notices.size(), 1);
        QCOMPARE(e.notices.first().title, title);
        QCOMPARE(e.notices.first().text, text);
    }

    // Without "Ativar Publicidades": a short panel and no picture. A click on the panel shows
    // the sponsor panels anyway; a click on the number only hides it.
    void panelAndClicks()
    {
        TestServices services;
        PublicFolder pub;
        // The pictures exist, but setSponsors is never called, so no picture is shown and the
        // panel keeps the short 225 height.
        pub.picture(QStringLiteral("imagem_maior/big.jpg"));
        pub.picture(QStringLiteral("Imagem_por_num/07#a.jpg"));
        PublicDisplay d(pub.dir.path());
        d.prepareShow();
        d.listFolders();
        QVERIFY(d.enterNumber(QStringLiteral("7"), Fresh).registerNumber);
        QCOMPARE(d.enlargedHeight, 225);
        QVERIFY(d.enlargedPicture.isEmpty());
        QVERIFY(d.enlargedShowing);
        // One tick passes before the click: closeEnlarged still hides the number, shows the
        // sponsor panels and sets enlargedTicks back to 0.
        d.tick();
        d.closeEnlarged();
        QVERIFY(!d.enlargedShowing);
        QVERIFY(d.sponsorPanelsVisible);
        QCOMPARE(d.enlargedTicks, 0);

        // The panels are hidden by hand so the second click can be seen to leave them hidden.
        // hideEnlargedNumber also keeps the one tick counted.
        d.sponsorPanelsVisible = false;
        QVERIFY(d.enterNumber(QStringLiteral("8"), Fresh).registerNumber);
        d.tick();
        d.hideEnlargedNumber();
        QVERIFY(!d.enlargedShowing);
        QVERIFY(!d.sponsorPanelsVisible);
        QCOMPARE(d.enlargedTicks, 1);
    }
};

QTEST_GUILESS_MAIN(TestPublicDisplay)
#include "tst_publicdisplay.moc"
