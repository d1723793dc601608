// A plugin Qt loads into a program under test (QT_QPA_GENERIC_PLUGINS=orbprobe). When the
// program's event loop first runs, it writes what the program told Qt about itself to the file
// ORB_PROBE_OUT names. Then, when a message box is open, it writes the box's text and closes
// the box, so the program goes on to its own end; otherwise it ends the program. It lets a test
// see what a program's own main() set, which no output of the program shows.

#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("orbprobe"), Qt::CaseInsensitive) != 0)
            return nullptr;
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QFile out(qEnvironmentVariable("ORB_PROBE_OUT"));
            if (out.open(QIODevice::WriteOnly)) {
                out.write("desktopFileName=" + QGuiApplication::desktopFileName().toUtf8() + '\n');
                out.write("applicationName=" + QCoreApplication::applicationName().toUtf8() + '\n');
                out.write("applicationVersion=" + QCoreApplication::applicationVersion().toUtf8() + '\n');
                if (box)
                    out.write("message=" + box->text().toUtf8().replace('\n', ' ') + '\n');
                out.close();
            }
            if (box)
                box->done(QMessageBox::Ok);
            else
                ::_exit(0);
        });
        return new QObject;
    }
};

#include "probeplugin.moc"
