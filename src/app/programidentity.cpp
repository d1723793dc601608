/*
 * Parses the command line before the application object exists and names the program to the
 * desktop. readCommandLine builds a QCommandLineParser with help, version and the hidden Qt
 * options, then turns the outcome into a CommandLine: start the program, print help or version, or
 * refuse with exit code 1 and a message that names the bad option. argumentsOf feeds it the raw
 * main() arguments, and endWithCommandLine prints the result when start is false. nameApplication
 * is meant to run afterwards, before the first window, and uses the same versionText and
 * programIcon.
 */
#include "app/programidentity.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>

#ifndef ORB_VERSION_TEXT
#error "ORB_VERSION_TEXT comes from the project's version in CMakeLists.txt"
#endif

namespace orb::app {

// Each size is loaded from its own bitmap in the resources, so a task bar asking for 32 pixels
// gets the 32-pixel picture rather than a scaled one.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1.png").arg(size), QSize(size, size));
    return icon;
}

QString versionText()
{
    return QStringLiteral(ORB_VERSION_TEXT);
}

namespace {

// takesValue tells the parser that the next argument belongs to the option, as in "-platform
// offscreen".
struct QtOption {
    const char* name;
    bool takesValue;
};

// What QGuiApplication and QApplication take from the command line themselves: an operator's
// "-style Fusion" or a session manager's "-session id" must still reach them.
constexpr QtOption QtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"session", true},
    {"display", true}, {"geometry", true}, {"style", true}, {"stylesheet", true},
    {"reverse", false}, {"widgetcount", false}, {"nograb", false}, {"dograb", false},
};

// Ends every refusal, so the operator always learns how to see the valid options.
const QString HelpLine = QStringLiteral("Use --help para ver as opções.");

// The placeholders are filled in order: command, name, version, summary, then the extra option
// lines, which must bring their own newlines.
QString helpText(const ProgramName& program)
{
    return QStringLiteral("Uso: %1 [opções]\n"
                          "%2 %3 - %4\n"
                          "\n"
                          "Opções:\n"
                          "  -h, --help     Mostra esta ajuda.\n"
                          "  -v, --version  Mostra a versão.\n"
                          "%5")
        .arg(program.command, program.name, versionText(), program.summary, program.moreOptions);
}

// The option as the operator typed it, for the message: "-x", "--xyz" or "-xyz".
QString typed(const QStringList& arguments, const QString& name)
{
    // The first argument is the program itself and is never an option.
    for (const QString& a : arguments.mid(1)) {
        if (a == QLatin1String("--"))
            break;
        // For "--style=Fusion" the option is "--style"; the dashes are then stripped to compare
        // with the parser's bare name.
        const QString option = a.section(QLatin1Char('='), 0, 0);
        QString bare = option;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        if (option.startsWith(QLatin1Char('-')) && bare == name)
            return option;
    }
    // Reached when the name is not found as typed; a one-letter name gets one dash ("x" gives
    // "-x"), any longer one two ("xyz" gives "--xyz").
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Why a command line of known options was refused: a value after an option that takes none,
// or none after one that needs it.
QString misuse(const QStringList& arguments, const QList<QCommandLineOption>& options)
{
    // Walks the arguments the way the parser would, so it can say which known option was misused.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        // Plain words and a lone "-" are not options.
        if (!a.startsWith(QLatin1Char('-')) || a.size() < 2)
            continue;
        QString bare = a;
        while (bare.startsWith(QLatin1Char('-')))
            bare.remove(0, 1);
        const QString name = bare.section(QLatin1Char('='), 0, 0);
        const bool valueGiven = bare.contains(QLatin1Char('='));
        for (const QCommandLineOption& o : options) {
            if (!o.names().contains(name))
                continue;
            // An option takes a value exactly when it was given a value name, as readCommandLine
            // does for the Qt options with takesValue.
            const bool takesValue = !o.valueName().isEmpty();
            if (!takesValue && valueGiven)
                return QStringLiteral("A opção %1 não aceita valor.").arg(a.section(QLatin1Char('='), 0, 0));
            if (takesValue && !valueGiven) {
                if (i + 1 >= arguments.size())
                    return QStringLiteral("Falta o valor da opção %1.").arg(a);
                // The next argument is that option's value; skipping it keeps a value such as "-h"
                // from being read as an option.
                ++i;
            }
        }
    }
    // Reached when no misuse was found, so the operator still gets a reason.
    return QStringLiteral("A linha de comando não pôde ser lida.");
}

// A refusal never starts the program and reports only on standard error.
CommandLine refused(const ProgramName& program, const QString& why)
{
    CommandLine line;
    line.start = false;
    line.exitCode = 1;
    line.err = QStringLiteral("%1: %2\n%3\n").arg(program.command, why, HelpLine);
    return line;
}

} // namespace

CommandLine readCommandLine(const ProgramName& program, const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's own options are written with one dash ("-platform offscreen"): one dash and a word
    // is one option, not a row of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Mostra a versão."));
    // The same list is kept so misuse can check the arguments against it after a failed parse.
    QList<QCommandLineOption> options{help, version};
    for (const QtOption& q : QtOptions) {
        QCommandLineOption o(QString::fromLatin1(q.name));
        if (q.takesValue)
            o.setValueName(QStringLiteral("valor"));
        // Accepted but not shown in the help text, which helpText writes by hand anyway.
        o.setFlags(QCommandLineOption::HiddenFromHelp);
        options << o;
    }
    parser.addOptions(options);

    // Unknown options are reported first; only when all options are known is the failure put down
    // to a missing or extra value.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return refused(program, QStringLiteral("Opção desconhecida: %1").arg(typed(arguments, unknown.first())));
        return refused(program, misuse(arguments, options));
    }
    // The program takes no positional arguments, so the first one is named in the refusal.
    if (!parser.positionalArguments().isEmpty())
        return refused(program, QStringLiteral("Argumento desconhecido: %1").arg(parser.positionalArguments().first()));

    CommandLine line;
    // Help is checked first, so "--help --version" prints only the help.
    if (parser.isSet(help)) {
        line.start = false;
        line.out = helpText(program);
    } else if (parser.isSet(version)) {
        line.start = false;
        line.out = QStringLiteral("%1 %2\n").arg(program.name, versionText());
    }
    return line;
}

// Local 8-bit decoding matches how the shell passed the bytes.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// An empty stream writes zero bytes, so only what was asked for appears.
int endWithCommandLine(const CommandLine& line)
{
    const QByteArray out = line.out.toLocal8Bit();
    const QByteArray err = line.err.toLocal8Bit();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stdout);
    return line.exitCode;
}

void nameApplication(const ProgramName& program)
{
    // The name must stay free of the version; the version is set apart.
    QCoreApplication::setApplicationName(program.name);
    QCoreApplication::setApplicationVersion(versionText());
    // The task bar finds the menu's entry and icon by this id.
    QGuiApplication::setDesktopFileName(desktopId());
    QGuiApplication::setWindowIcon(programIcon());
}

} // namespace orb::app
