// The manager as the operator starts it (real dialogs, sounds and settings, the real window
// system), on a fresh program folder given a card bank, with one window opened the way its
// launcher opens it. The screen-reader test runs it on its private desktop:
//   heardapp SCENE        SCENE: draw, verification, display, validation, generate, events, main,
//                         giro, board, called, results, results-one, validated
// (main: the main window alone, its first launcher focused), or a value scene (value-…, below),
// or minutes (the verification started; F10's recorded rounds open on "Ata do Sorteio"),
// cardcheck (a ball called, the leading card's check open on its numbers) or cash (the cash
// book on its register box)
#include "../app/eventtestutil.h"
#include "../draw/drawfixture.h"
#include "app/programidentity.h"
#include "app/windows/mainwindow.h"
#include "app/windows/startup.h"
#include "board/liveboard.h"
#include "draw/windows/verificationwindow.h"
#include "main/managerwindows.h"
#include "platform/widgets/imagebutton.h"
#include "platform/widgets/realservices.h"
#include "platform/widgets/wavesounds.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTimer>
#include <cstdio>
#include <map>
#include <string_view>

using namespace orb;

namespace {

// Answers the questions of a preparation made before the window shows, then gives the real
// dialogs back.
void withYes(const std::function<void()>& f)
{
    platform::ScriptedDialogs yes;
    yes.answers = {platform::Yes, platform::Yes};
    platform::Dialogs* real = platform::services().dialogs;
    platform::services().dialogs = &yes;
    f();
    platform::services().dialogs = real;
}

template <typename T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("heardapp: no child %s", name);
    return c;
}

// ---- Values heard whole ----
// A value scene opens a window, puts a value in one of its fields and the focus on the
// control before it, so that Tab lands on the field. F12 shows a message box over the window,
// after which the focus comes back to the field; F11 puts the focus on the window's GRAVAR.
struct ValueScene {
    const char* window;
    const char* field;
    const char* value;
};

const std::map<QString, ValueScene>& valueScenes()
{
    static const std::map<QString, ValueScene> scenes{
        {QStringLiteral("value-balance"), {"GeneratePrintWindow", "bankBalance", "400"}},
        {QStringLiteral("value-price"), {"BingoRecordWindow", "price", "R$ 12,50"}},
        {QStringLiteral("value-date"), {"BingoRecordWindow", "eventDate", "14/12/26"}},
        {QStringLiteral("value-cash"), {"CashBookWindow", "amount", "1.234,56"}},
        {QStringLiteral("value-pedra"), {"VerificationWindow", "numberEdit", "55"}},
        {QStringLiteral("value-one"), {"CashBookWindow", "amount", "7"}},
    };
    return scenes;
}

// F11 stands for the Tabs that bring the operator to the window's save button (GRAVAR).
class MessageOnF12 : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F11) {
            if (QWidget* w = QApplication::activeWindow())
                if (auto* save = w->findChild<QPushButton*>(QStringLiteral("saveButton")))
                    QTimer::singleShot(0, save, [save] { save->setFocus(Qt::TabFocusReason); });
            return true;
        }
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F12)
            return false;
        QTimer::singleShot(0, [] { platform::services().dialogs->showMessage(QStringLiteral("Confira o valor.")); });
        return true;
    }
};

// The value in the field, the focus on the control Shift+Tab would reach from it.
void preparedValue(QWidget* w, const ValueScene& scene)
{
    QTimer::singleShot(1500, w, [w, scene] {
        auto* field = w->findChild<QLineEdit*>(QString::fromLatin1(scene.field));
        if (!field)
            qFatal("heardapp: no field %s", scene.field);
        field->setText(QString::fromUtf8(scene.value));
        QWidget* before = field->previousInFocusChain();
        while (before != field && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
            before = before->previousInFocusChain();
        before->setFocus(Qt::BacktabFocusReason);
        std::fprintf(stderr, "heardapp: the focus on %s before %s\n", qPrintable(before->objectName()), scene.field);
    });
}

// The operator has come to `control` of the window named `window` once it shows (a window
// the keys open).
class FocusOnShow : public QObject {
public:
    FocusOnShow(const char* window, const char* control) : m_window(window), m_control(control) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() == QEvent::Show && w && w->isWindow() && w->objectName() == QLatin1String(m_window))
            QTimer::singleShot(1500, w, [w, name = m_control] { child(w, name)->setFocus(Qt::TabFocusReason); });
        return false;
    }

private:
    const char* m_window;
    const char* m_control;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString scene = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    widgets::installPortugueseTexts(app);
    widgets::installRealServices();
    widgets::installWaveSounds();
    registerManagerWindows();
    const app::StartedManager started = app::startManager(app, false, prepareManagerSession);
    if (started.refused)
        return 1;
    app::Session& session = *started.session;
    app::MainWindow& form = *started.mainWindow;
    // results-one: the fewest-points list switched off, its tab hidden in the results window.
    platform::services().settings->setValue(QStringLiteral("MENOSPONTOS"), scene == QLatin1String("results-one") ? 0 : 1);
    if (scene == QLatin1String("generate") || scene == QLatin1String("events")) {
        test::makeBank(*session.eventDatabase, 20, 400, 100, 50);
        session.eventDatabase->exec(QStringLiteral("UPDATE identifica SET Situacao='Bingo Ativo'"));
        test::addEventRecord(session, QStringLiteral("Festa Junina"), QStringLiteral("BINGO_02"));
    } else {
        test::makeBank(*session.eventDatabase, 20, 60, 40);
    }
    // ---- results heard where the focus is: the scenes' data ----
    if (scene == QLatin1String("validated")) {
        // 34 cards sold at R$ 12,50: the list's totals have several digits.
        session.eventDatabase->exec(QStringLiteral("UPDATE identifica SET Valor=1250"));
        session.eventDatabase->exec(QStringLiteral("UPDATE cartelas SET Validado='Sim', Valid_tipo='Unc' WHERE Cartela<=34"));
    } else if (scene == QLatin1String("board")) {
        // A port nobody holds, so no question about a taken one comes first.
        QTcpServer probe;
        probe.listen(QHostAddress::AnyIPv4, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        platform::services().settings->setValue(QString::fromLatin1(board::BoardPortKey), port);
    }
    session.bingoRecord->close();
    session.bingoRecord->open();
    session.activateRecordModel();
    form.show();

    QString window;
    std::function<void(QWidget*)> before;
    if (scene == QLatin1String("main")) {
        form.activateWindow();
        return app.exec();
    }
    if (scene == QLatin1String("draw")) {
        window = QStringLiteral("DrawWindow");
    } else if (scene == QLatin1String("verification") || scene == QLatin1String("display")) {
        window = QStringLiteral("VerificationWindow");
        const bool display = scene == QLatin1String("display");
        before = [display](QWidget* w) {
            child<QRadioButton>(w, "singleChance")->click();
            child<QRadioButton>(w, "allCards")->click();
            withYes([w] { child<QPushButton>(w, "startButton")->click(); });
            if (display)
                QTimer::singleShot(500, w, [w] { emit child<widgets::ImageButton>(w, "publicDisplayButton")->clicked(); });
        };
    } else if (scene == QLatin1String("validation")) {
        window = QStringLiteral("ValidationWindow");
    } else if (scene == QLatin1String("generate")) {
        window = QStringLiteral("GeneratePrintWindow");
        before = [](QWidget* w) {
            child<QLineEdit>(w, "prepareQuantity")->setText(QStringLiteral("200"));
            // The operator has come to "Preparar" after typing the quantity.
            QTimer::singleShot(1500, w, [w] { child(w, "prepareButton")->setFocus(Qt::TabFocusReason); });
        };
    } else if (scene == QLatin1String("events")) {
        window = QStringLiteral("EventsWindow");
    // ---- results heard where the focus is: the scenes' windows ----
    } else if (scene == QLatin1String("giro")) {
        window = QStringLiteral("DrawWindow");
        // The operator has come to "GIRO DA SORTE".
        before = [](QWidget* w) {
            QTimer::singleShot(1500, w, [w] { child(w, "luckyPanelButton")->setFocus(Qt::TabFocusReason); });
        };
    } else if (scene == QLatin1String("board") || scene == QLatin1String("called") || scene == QLatin1String("results")
               || scene == QLatin1String("results-one")) {
        window = QStringLiteral("VerificationWindow");
        const QString which = scene;
        before = [which](QWidget* w) {
            child<QRadioButton>(w, "singleChance")->click();
            child<QRadioButton>(w, "allCards")->click();
            withYes([w] { child<QPushButton>(w, "startButton")->click(); });
            if (which == QLatin1String("results") || which == QLatin1String("results-one"))
                QTimer::singleShot(500, w, [w] { emit child<widgets::ImageButton>(w, "publicDisplayButton")->clicked(); });
            if (which == QLatin1String("board"))
                QTimer::singleShot(1500, w, [w] { child(w, "boardCheck")->setFocus(Qt::TabFocusReason); });
        };
    } else if (scene == QLatin1String("validated")) {
        window = QStringLiteral("ValidationWindow");
        before = [](QWidget* w) {
            QTimer::singleShot(1500, w, [w] { child(w, "showListButton")->setFocus(Qt::TabFocusReason); });
        };
    } else if (scene == QLatin1String("minutes")) {
        // A night open (INICIAR), then F10 from the keys.
        window = QStringLiteral("VerificationWindow");
        app.installEventFilter(new FocusOnShow("RecordedRoundsWindow", "minutesButton"));
        before = [](QWidget* w) {
            child<QRadioButton>(w, "singleChance")->click();
            child<QRadioButton>(w, "allCards")->click();
            withYes([w] { child<QPushButton>(w, "startButton")->click(); });
        };
    } else if (scene == QLatin1String("cardcheck")) {
        // A ball called, then the check of the card that leads the ranking, on its numbers.
        window = QStringLiteral("VerificationWindow");
        before = [](QWidget* w) {
            child<QRadioButton>(w, "singleChance")->click();
            child<QRadioButton>(w, "allCards")->click();
            withYes([w] { child<QPushButton>(w, "startButton")->click(); });
            QTimer::singleShot(1000, w, [w] {
                child<QLineEdit>(w, "numberEdit")->setText(QStringLiteral("5"));
                child<QPushButton>(w, "callButton")->click();
                QTimer::singleShot(1000, w, [w] { emit child<widgets::ImageButton>(w, "cardCheckButton")->clicked(); });
            });
        };
    } else if (scene == QLatin1String("cash")) {
        // The cash book as it opens, on its register box.
        window = QStringLiteral("CashBookWindow");
    } else if (const auto value = valueScenes().find(scene); value != valueScenes().end()) {
        window = QString::fromLatin1(value->second.window);
        app.installEventFilter(new MessageOnF12);
        before = [value](QWidget* w) {
            // The verification takes a number once a game has started.
            if (value->second.window == std::string_view("VerificationWindow")) {
                child<QRadioButton>(w, "singleChance")->click();
                child<QRadioButton>(w, "allCards")->click();
                withYes([w] { child<QPushButton>(w, "startButton")->click(); });
            }
            preparedValue(w, value->second);
        };
    } else {
        std::fprintf(stderr, "heardapp: unknown scene '%s'\n", argv[1] ? argv[1] : "");
        return 2;
    }
    QTimer::singleShot(300, &form, [&form, window, before] {
        form.launch(window, before);
        QApplication::quit();
    });
    return app.exec();
}
