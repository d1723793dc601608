// Public display figures: what the display adds to an include over the verification's own
// step (on a large bank), the timer's ticks while sponsor pictures of 12 megapixels rotate,
// laying the display out for a new screen (with those sponsors on), and the result page with
// 10,000 tied leaders.
//
//   bench_publicdisplay [cards=999999]

#include "app/session.h"
#include "app/programfolder.h"
#include "cards/cardmodel.h"
#include "draw/displaylayout.h"
#include "draw/publicdisplay.h"
#include "draw/resultpage.h"
#include "draw/verification.h"
#include "draw/windows/publicdisplaywindow.h"
#include "platform/services/services.h"
#include "platform/storage/database.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

#include "timing.h"
#include "benchsupport.h"

using namespace orb;
using namespace orb::draw;
using namespace orb::platform;

namespace {

// The verification counts the fewest points too, as the operator's setting says by default.
struct BenchServices : bench::BenchServices {
    BenchServices() { settings.values.insert(QStringLiteral("MENOSPONTOS"), 1); }
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// `cards` prepared 75x20 cards, chance 1 only; the grids come from `pool` random grids (a pool
// of one makes every card tie with every other).
void makeBank(Database& db, int cards, int pool)
{
    const cards::CardModel& m = *cards::CardModel::forModel(20);
    const QString t = m.cardTable().quoted();
    std::mt19937 rng(42);
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1").arg(t));
    bench::makeGridPool(db, m, pool, rng);
    QStringList cols, vals;
    for (int s = 1; s <= m.n; ++s) {
        cols << cards::numberField(s, 1);
        vals << QStringLiteral("g.A%1").arg(s);
    }
    db.exec(QStringLiteral("WITH RECURSIVE n(v) AS (SELECT 1 UNION ALL SELECT v+1 FROM n WHERE v < %1) "
                           "INSERT INTO %2 (Cartela, Cod_barra, Codigo_cab, PONTOS, PONTOS_C2, PONTOS_C3, Pontos_Total_Maior, "
                           "Pontos_Total_Menor, Identifica, Validado, %3) "
                           "SELECT v, printf('%06d', v), 1, 0, 0, 0, 0, 0, 'Comprador ' || v || ' & Cia', "
                           "CASE WHEN (v & 1)=0 THEN 'Sim' END, %4 FROM n JOIN bench_grids g ON g.id = v % %5")
                .arg(cards).arg(t, cols.join(QLatin1Char(',')), vals.join(QLatin1Char(','))).arg(pool));
    db.exec(QStringLiteral("DROP TABLE bench_grids"));
    db.exec(QStringLiteral("UPDATE identifica SET ModeloB='75x20', TITULO='BENCH'"));
    tx.commit();
    db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

using Session = bench::DrawSession;

std::unique_ptr<Verification> started(Session& s)
{
    auto c = std::make_unique<Verification>(s.bingo, *s.session.eventDatabase);
    c->readCardCounts();
    c->prepareShow(false);
    c->chooseChance(1);
    c->chooseCondition(2);
    c->startOrZero({});
    return c;
}

// A fresh game: zeroes the running one and starts again.
void restart(Verification& c)
{
    if (c.view().startCaption == QLatin1String("ZERAR"))
        c.startOrZeroUnchecked({});
    c.startOrZeroUnchecked({});
}

QString installed(QTemporaryDir& home, int cards, int pool)
{
    qputenv("ORBALUME_HOME", home.path().toUtf8());
    QString error;
    if (!app::installProgramFolder(home.path(), &error)) {
        std::fprintf(stderr, "install failed: %s\n", qPrintable(error));
        std::exit(1);
    }
    Database db(QStringLiteral("setup"));
    db.setFolder(home.path());
    makeBank(db, cards, pool);
    db.close();
    return home.path();
}

void includeFigures(int cards)
{
    QTemporaryDir home;
    QElapsedTimer t;
    t.start();
    installed(home, cards, std::min(cards, 100000));
    std::printf("bank: %d prepared cards of 75x20 (%.1f s to build)\n", cards, t.elapsed() / 1000.0);
    Session s(home.path());
    auto c = started(s);
    // Thirty numbers: no card of 20 can be full yet, so no alert waits for the operator.
    std::vector<int> order(30);
    std::iota(order.begin(), order.end(), 1);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));

    // The same game twice each way, alternating, so both ways meet warm caches: the
    // verification's own step, then the game typed on the display.
    PublicDisplayWindow tela;
    c->setDisplayOpen(true);
    tela.show();
    QApplication::processEvents();
    std::vector<double> alone, shown;
    for (int round = 0; round < 2; ++round) {
        alone.clear();
        shown.clear();
        restart(*c);
        for (int n : order) {
            t.restart();
            c->callNumber(QString::number(n));
            alone.push_back(ms(t.nsecsElapsed()));
        }
        restart(*c);
        for (int n : order) {
            tela.m_numberEdit->setText(QString::number(n));
            t.restart();
            tela.callNumber();
            QApplication::processEvents();
            shown.push_back(ms(t.nsecsElapsed()));
        }
    }
    std::vector<double> extra;
    for (size_t i = 0; i < order.size(); ++i)
        extra.push_back(shown[i] - alone[i]);
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("include (%zu numbers)\n", order.size());
    std::printf("  verification alone       median %7.2f ms   worst %7.2f ms\n", median(alone),
                *std::max_element(alone.begin(), alone.end()));
    std::printf("  from the display         median %7.2f ms   worst %7.2f ms\n", median(shown),
                *std::max_element(shown.begin(), shown.end()));
    std::printf("  display's part           median %7.2f ms   worst %7.2f ms\n", median(extra),
                *std::max_element(extra.begin(), extra.end()));
    tela.close();
}

void sponsorFigures()
{
    QTemporaryDir home;
    installed(home, 100, 100);
    const QString menor = home.path() + QStringLiteral("/Public/imagem_menor");
    QDir(menor).removeRecursively();
    QDir().mkpath(menor);
    QElapsedTimer t;
    t.start();
    for (int k = 0; k < 3; ++k) {
        QImage img(4000, 3000, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor::fromHsv(k * 100, 200, 250));
        g.setColorAt(1, QColor::fromHsv(k * 100 + 50, 255, 90));
        p.fillRect(img.rect(), g);
        for (int i = 0; i < 400; ++i)
            p.fillRect(QRect((i * 97) % 3900, (i * 61) % 2900, 80, 60), QColor::fromHsv((i * 37) % 360, 180, 200));
        p.end();
        img.save(QStringLiteral("%1/Sponsor%2.JPG").arg(menor).arg(k), "JPG", 92);
    }
    std::printf("sponsors: three 4000x3000 JPGs (%.1f s to write, %lld kB each)\n", t.elapsed() / 1000.0,
                QFileInfo(menor + QStringLiteral("/Sponsor0.JPG")).size() / 1024);
    Session s(home.path());
    auto c = started(s);
    PublicDisplayWindow tela;
    tela.show();
    tela.refreshOnActivation();
    QApplication::processEvents();
    QList<double> first, later;
    t.restart();
    tela.m_sponsorsCheck->click();
    QApplication::processEvents();
    first << ms(t.nsecsElapsed());
    // Two minutes of ticks: each picture shows four times.
    for (int tick = 0; tick < 120; ++tick) {
        const int before = tela.display().pictures().decodes();
        t.restart();
        tela.tick();
        QApplication::processEvents();
        const double took = ms(t.nsecsElapsed());
        if (tela.display().pictures().decodes() != before)
            first << took;
        else
            later << took;
        if (tick == 40) {
            // A number enlarged meanwhile, as in a game.
            tela.m_numberEdit->setText(QStringLiteral("7"));
            tela.callNumber();
        }
    }
    std::sort(later.begin(), later.end());
    std::printf("  first load of a picture  %s ms\n",
                qPrintable([&] {
                    QStringList l;
                    for (double d : first)
                        l << QString::number(d, 'f', 1);
                    return l.join(QStringLiteral(", "));
                }()));
    std::printf("  ticks after first loads  median %6.2f ms   worst %6.2f ms  (%lld ticks)\n", later.at(later.size() / 2),
                later.last(), qlonglong(later.size()));

    // A new screen: the layout, the sponsor pictures fitted again and the first paint at
    // that size. Out of full screen the window takes each size, as a real screen gives it.
    tela.closeEnlarged();
    tela.setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    const QSize screens[] = {{1024, 768}, {1280, 1024}, {1366, 768}, {1440, 900}, {1920, 1080}, {2560, 1080}, {3840, 2160}};
    // [first time at a size / again] x [laid out / laid out and painted]
    std::vector<double> laid[2], painted[2], logic;
    for (int round = 0; round < 4; ++round)
        for (const QSize& sc : screens) {
            t.restart();
            tela.layOutFor(QRect(QPoint(0, 0), sc));
            laid[round > 0].push_back(ms(t.nsecsElapsed()));
            QApplication::processEvents();
            painted[round > 0].push_back(ms(t.nsecsElapsed()));
        }
    for (int round = 0; round < 1000; ++round) {
        t.restart();
        const DisplayLayout l = displayLayout(screens[round % 7], round % 2);
        logic.push_back(ms(t.nsecsElapsed()) + 0 * l.scale);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto worst = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    std::printf("layout for a new screen (7 sizes up to 3840x2160, sponsors on)\n");
    const char* const when[] = {"first time at a size", "again               "};
    for (int k = 0; k < 2; ++k) {
        std::printf("  %s  laid out  median %6.2f ms  worst %6.2f ms;  painted too  median %6.2f ms  worst %6.2f ms\n",
                    when[k], median(laid[k]), worst(laid[k]), median(painted[k]), worst(painted[k]));
    }
    std::printf("  the geometry alone    median %6.4f ms\n", median(logic));
    tela.close();
}

void pageFigures()
{
    QTemporaryDir home;
    installed(home, 10000, 1);
    Session s(home.path());
    auto c = started(s);
    // Every card holds the same grid: all 10,000 lead, tied.
    for (int n = 1; n <= 15; ++n)
        c->callNumber(QString::number(n));
    std::printf("page: %zu tied leaders\n", c->engine().leaders().size());
    PageOutcome out;
    const double whole = medianMs(5, [&] { out = publishResultPage(*c, home.path()); });
    QList<PageRow> rows;
    for (int i = 0; i < 10000; ++i)
        rows << PageRow{i + 1, QStringLiteral("Comprador %1 & Cia").arg(i), i % 2 ? QString() : QStringLiteral("Sim")};
    QList<int> called;
    for (int n = 1; n <= 15; ++n)
        called << n;
    QByteArray bytes;
    const double writer = medianMs(5, [&] { bytes = resultPage(15, rows, called); });
    std::printf("  page bytes alone         median %7.1f ms  (%lld kB)\n", writer, qlonglong(bytes.size() / 1024));
    std::printf("  read, write and open     median %7.1f ms  (%s)\n", whole, out.written ? "written" : "NOT WRITTEN");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication a(argc, argv);
    BenchServices svc;
    const int cards = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 999999;
    includeFigures(cards);
    sponsorFigures();
    pageFigures();
    return 0;
}
