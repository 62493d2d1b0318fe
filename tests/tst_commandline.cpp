// SPDX-FileCopyrightText: 2026 The Quintora authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "CommandLine.h"
#include "DisplayCheck.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// None: WAYLAND_DISPLAY unset; otherwise it names a socket that is missing,
// listened on, or stale (the compositor has gone and left the file).
enum class Socket { None, Missing, Live, Stale };

// Puts a real Unix socket at the path, in the state the test row asks for, and holds its
// descriptor until the end of the test. The socket file itself is left for the temporary directory
// to remove.
class WaylandSocket
{
public:
    WaylandSocket(const QString &path, Socket kind)
    {
        // Neither kind leaves a file at the path. They differ only in WAYLAND_DISPLAY, which
        // displayProblem() sets for Missing and unsets for None.
        if (kind == Socket::None || kind == Socket::Missing)
            return;
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        // The extra byte is the terminating zero that QByteArray keeps after its data.
        std::memcpy(address.sun_path, name.constData(), name.size() + 1);
        // Binding alone creates the file, but a connection is refused until the socket listens.
        // Once it does, the kernel completes a connection without an accept, so the test needs no
        // second thread.
        const bool bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && ::listen(m_fd, 1) == 0;
        Q_ASSERT(bound);
        // Closing the descriptor leaves the socket file in place, and a connection to it is then
        // refused, just as after a compositor that has ended.
        if (kind == Socket::Stale) {
            ::close(m_fd);
            // The destructor must not close this number again, as the system may have given it to
            // another file by then.
            m_fd = -1;
        }
    }
    ~WaylandSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd = -1;
};

// An empty value removes the variable, so a row can ask for a variable that is absent and not
// merely empty.
void setOrUnset(const char *name, const QByteArray &value)
{
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

// The platform plugins the display check is given.
const QString plugins = QStringLiteral("offscreen, wayland, wayland-egl, xcb");

// No X server of the test machine has this number.
constexpr char absentX[] = ":4097";

} // namespace

// Test columns are stored as QVariant, so addColumn and QFETCH need both enums to be known to the
// meta-type system.
Q_DECLARE_METATYPE(CommandLine::Action)
Q_DECLARE_METATYPE(Socket)

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void helpNamesEveryOption();
    void displayProblem_data();
    void displayProblem();
    void availablePlatforms();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("error");
    using A = CommandLine::Action;
    QTest::newRow("none") << QStringList{} << A::Run << false << "" << "" << "";
    QTest::newRow("fullscreen") << QStringList{"--fullscreen"} << A::Run << true << "" << "" << "";
    // Each toolkit option takes the argument after it. Only the platform and display values are
    // compared; those of -session and -style must simply not be taken for stray arguments.
    QTest::newRow("toolkit options with values")
        << QStringList{"-platform", "offscreen:configfile=a.json", "--fullscreen", "-display", ":3", "-session", "x1", "-style", "Fusion"}
        << A::Run << true << "offscreen:configfile=a.json" << ":3" << "";
    QTest::newRow("toolkit option with two dashes") << QStringList{"--platform", "xcb"} << A::Run << false << "xcb" << "" << "";
    // A value is taken as it stands, even if it looks like an option, so the action remains Run
    // and the display is "--help".
    QTest::newRow("value that looks like an option") << QStringList{"-display", "--help"} << A::Run << false << "" << "--help" << "";
    QTest::newRow("help") << QStringList{"-h"} << A::Help << false << "" << "" << "";
    // Help wins over version in whichever order they come.
    QTest::newRow("help before version") << QStringList{"--version", "--help"} << A::Help << false << "" << "" << "";
    // Parsing goes on after -v, so the full-screen flag is still set.
    QTest::newRow("version") << QStringList{"-v", "--fullscreen"} << A::Version << true << "" << "" << "";
    QTest::newRow("unknown wins over help") << QStringList{"--help", "--full"} << A::Error << false << "" << "" << "unknown option --full";
    QTest::newRow("one dash long option") << QStringList{"-fullscreen"} << A::Error << false << "" << "" << "unknown option -fullscreen";
    QTest::newRow("refused toolkit option") << QStringList{"-qwindowgeometry", "100x100"} << A::Error << false << "" << "" << "unknown option -qwindowgeometry";
    // Both arguments are wrong, but only the first one is reported.
    QTest::newRow("first error told") << QStringList{"board.pdf", "--bad"} << A::Error << false << "" << "" << "unexpected argument board.pdf";
    QTest::newRow("double dash ends the options") << QStringList{"--fullscreen", "--"} << A::Run << true << "" << "" << "";
    QTest::newRow("double dash alone") << QStringList{"--"} << A::Run << false << "" << "" << "";
    // After the double dash nothing counts as an option, so "--help" is a plain argument, and
    // plain arguments are refused.
    QTest::newRow("option after the double dash") << QStringList{"--", "--help"} << A::Error << false << "" << "" << "unexpected argument --help";
    // Here the double dash is used up as the display's value and ends nothing, so -v after it
    // still works as an option.
    QTest::newRow("double dash as a value") << QStringList{"-display", "--", "-v"} << A::Version << false << "" << "--" << "";
    // What was parsed before the error is kept, so the full-screen flag is true here too.
    QTest::newRow("missing value") << QStringList{"--fullscreen", "-platform"} << A::Error << true << "" << "" << "option -platform needs a value";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(bool, fullScreen);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, error);
    // The first element stands for the program's name, as in main(). The parser must skip it, or
    // the row without arguments would fail.
    std::vector<std::string> argv{"quintora"};
    for (const QString &argument : arguments)
        argv.push_back(argument.toStdString());
    const CommandLine line = ParseCommandLine(argv);
    // Every row compares all five fields, so it also catches an option that changes a field it has
    // nothing to do with.
    QCOMPARE(line.action, action);
    QCOMPARE(line.fullScreen, fullScreen);
    QCOMPARE(QString::fromStdString(line.platform), platform);
    QCOMPARE(QString::fromStdString(line.display), display);
    QCOMPARE(QString::fromStdString(line.error), error);
}

void TestCommandLine::helpNamesEveryOption()
{
    const QString help = QString::fromStdString(HelpText());
    QVERIFY(help.contains(QStringLiteral("星形の先端の角")));
    for (const char *option : {"--help", "--version", "--fullscreen", "-platform", "-display", "-platformtheme", "-style", "-session"}) {
        const std::string argument = option;
        // In this list the options with one dash take a value and those with two do not. Without
        // the added value, "-platform" would end in an error.
        const bool takesValue = argument.find("--") != 0;
        std::vector<std::string> argv{"quintora", argument};
        if (takesValue)
            argv.push_back("value");
        // The space after the name keeps "-platformtheme" from passing for "-platform".
        QVERIFY2(help.contains(QString::fromLatin1(option) + QLatin1Char(' ')), option);
        // The parser must accept whatever the help names, which keeps the two in step.
        QVERIFY2(ParseCommandLine(argv).action != CommandLine::Action::Error, option);
    }
}

void TestCommandLine::displayProblem_data()
{
    // The first two columns are command line options and the next two are environment variables.
    // An empty one counts as not given.
    QTest::addColumn<QString>("platformOption");
    QTest::addColumn<QString>("displayOption");
    QTest::addColumn<QByteArray>("qpaPlatform");
    QTest::addColumn<QByteArray>("x11Display");
    QTest::addColumn<Socket>("wayland");
    QTest::addColumn<QString>("problem"); // empty: the display opens
    QTest::newRow("nothing set") << "" << "" << QByteArray() << QByteArray() << Socket::None
                                 << "neither DISPLAY nor WAYLAND_DISPLAY is set";
    QTest::newRow("X server absent") << "" << "" << QByteArray() << QByteArray(absentX) << Socket::None
                                     << "the X display :4097 does not answer";
    // With no platform chosen, one display that answers is enough, so the absent X server is not
    // reported.
    QTest::newRow("Wayland compositor listening") << "" << "" << QByteArray() << QByteArray(absentX) << Socket::Live << "";
    // The socket's path is known only when the test runs, so displayProblem() puts it in place of
    // %1.
    QTest::newRow("Wayland compositor gone") << "" << "" << QByteArray() << QByteArray() << Socket::Stale
                                             << "the Wayland socket %1 does not answer";
    QTest::newRow("Wayland socket missing") << "" << "" << QByteArray() << QByteArray() << Socket::Missing
                                            << "there is no Wayland socket %1";
    QTest::newRow("offscreen chosen") << "" << "" << QByteArray("offscreen") << QByteArray() << Socket::None << "";
    // Choosing xcb leaves Wayland out, even though a compositor is listening.
    QTest::newRow("X11 chosen, Wayland there") << "" << "" << QByteArray("xcb") << QByteArray() << Socket::Live
                                               << "DISPLAY is not set";
    QTest::newRow("list, Wayland there") << "" << "" << QByteArray("wayland;xcb") << QByteArray() << Socket::Live << "";
    // If no entry of the list works, the reasons are given in the order of the list, separated by
    // semicolons.
    QTest::newRow("list, neither") << "" << "" << QByteArray("xcb;wayland-egl") << QByteArray(absentX) << Socket::Stale
                                   << "the X display :4097 does not answer; the Wayland socket %1 does not answer";
    QTest::newRow("-platform over the variable") << "offscreen" << "" << QByteArray("xcb") << QByteArray() << Socket::None << "";
    // The option's :4097 must be tried in place of the variable's :0, and the message shows which
    // of them was used.
    QTest::newRow("-display over the variable") << "xcb" << absentX << QByteArray() << QByteArray(":0") << Socket::None
                                                << "the X display :4097 does not answer";
    QTest::newRow("no plugin of the name") << "" << "" << QByteArray("bogus") << QByteArray() << Socket::None
                                           << "there is no platform plugin bogus; available platforms: " + plugins;
    // What follows the colon is options for the plugin and is not part of its name. The offscreen
    // in the variable is no fallback, because the command line replaces the variable.
    QTest::newRow("-platform with options, no plugin") << "bogus:size=2" << "" << QByteArray("offscreen") << QByteArray() << Socket::None
                                                       << "there is no platform plugin bogus; available platforms: " + plugins;
    QTest::newRow("list, no plugin then offscreen") << "" << "" << QByteArray("bogus;offscreen") << QByteArray() << Socket::None << "";
    // The available platforms are told once, after all the reasons, and only when a plugin is
    // missing.
    QTest::newRow("list, no plugin then X11 absent") << "" << "" << QByteArray("bogus;xcb") << QByteArray(absentX) << Socket::None
                                                     << "there is no platform plugin bogus; the X display :4097 does not answer; "
                                                        "available platforms: " + plugins;
    QTest::newRow("name in another case") << "OffScreen" << "" << QByteArray() << QByteArray() << Socket::None << "";
}

void TestCommandLine::displayProblem()
{
    QFETCH(QString, platformOption);
    QFETCH(QString, displayOption);
    QFETCH(QByteArray, qpaPlatform);
    QFETCH(QByteArray, x11Display);
    QFETCH(Socket, wayland);
    QFETCH(QString, problem);

    // Each row gets a new directory, so no socket file is left over from the row before. It is
    // declared before the socket and therefore outlives it.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    const QString socketPath = runtime.filePath(QStringLiteral("wayland-test"));
    const WaylandSocket socket(socketPath, wayland);
    // A WAYLAND_DISPLAY without a slash is looked up in this directory, which leads the check to
    // the test's own socket.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    setOrUnset("WAYLAND_DISPLAY", wayland == Socket::None ? QByteArray() : QByteArray("wayland-test"));
    // Wayland clients prefer an already open descriptor named here to WAYLAND_DISPLAY, so a value
    // from the surrounding session must not remain.
    qunsetenv("WAYLAND_SOCKET");
    setOrUnset("QT_QPA_PLATFORM", qpaPlatform);
    setOrUnset("DISPLAY", x11Display);

    // A fixed list of plugins makes the result independent of the toolkit's installation. It has
    // the same names in the same order as the plugins text in the expected messages.
    const DisplayCheck check(platformOption.toStdString(), displayOption.toStdString(), { "offscreen", "wayland", "wayland-egl", "xcb" });
    // Rows without %1 are compared as they are, since arg() warns when there is no place for its
    // argument.
    QCOMPARE(QString::fromStdString(check.problem()), problem.contains(QStringLiteral("%1")) ? problem.arg(socketPath) : problem);
}

// Read from the plugins the toolkit has here: the tests run on offscreen, the board on xcb.
void TestCommandLine::availablePlatforms()
{
    const std::vector<std::string> names = AvailablePlatforms();
    QVERIFY(std::is_sorted(names.begin(), names.end()));
    // This finds only equal neighbours, which is enough because the line above has shown the names
    // to be sorted.
    QVERIFY(std::adjacent_find(names.begin(), names.end()) == names.end());
    for (const char *name : { "offscreen", "xcb" })
        QVERIFY2(std::find(names.begin(), names.end(), name) != names.end(), name);
    // The check itself asks the same plugins.
    qunsetenv("QT_QPA_PLATFORM");
    // With no list given, the check finds the plugins itself. A name that does not exist makes it
    // tell them all.
    const QString problem = QString::fromStdString(DisplayCheck("bogus", "").problem());
    const QString told = QStringLiteral("there is no platform plugin bogus; available platforms: ");
    QVERIFY2(problem.startsWith(told), qPrintable(problem));
    // The rest of the message after the fixed start is the list, split here so that its length can
    // be compared with AvailablePlatforms().
    const QStringList listed = problem.mid(told.size()).split(QStringLiteral(", "));
    QCOMPARE(listed.size(), int(names.size()));
    QVERIFY(listed.contains(QStringLiteral("offscreen")) && listed.contains(QStringLiteral("xcb")));
}

// No application object is created, so parsing and the display check have to work without one.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
