// quenfar: the main window.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>

#include "app/program_info.h"
#include "form/startup.h"
#include "form/user_folders.h"
#include "gui/fonts.h"
#include "gui/quenfar_window.h"
#include "gui/shutdown_signals.h"
#include "gui/twips.h"
#include "gui/user_dialogs.h"

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// What the window says when it cannot open on a display: what it needs, and
// the shell front end beside it that runs the same commands without one.
void SayThatADisplayIsNeeded(const std::string& cause) {
  // The shell front end as the user can type it where the window was started.
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  const char* path = std::getenv("PATH");
  const std::string cli = quenfar::CommandToRun(quenfar::ExecutableFolder() + "/quenfar-cli",
                                                error ? std::string() : here.string(), path ? path : "");
  std::fprintf(stderr,
               "quenfar: the window needs a display, and %s.\n"
               "Start it on a desktop, or run the searches in the shell with %s\n"
               "(\"%s --help\" lists its commands and options).\n",
               cause.c_str(), cli.c_str(), cli.c_str());
}

QtMessageHandler g_qtHandler = nullptr;

// While the window system is opened, a fatal message of Qt (no display to
// connect to, no platform plugin) ends the program with the message above
// and exit code 1 instead of an abort; other messages go on as before.
void OnStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type != QtFatalMsg) {
    if (g_qtHandler) g_qtHandler(type, context, text);
    return;
  }
  // Qt's first sentence only: its advice to reinstall does not apply here.
  SayThatADisplayIsNeeded("none could be opened (Qt: " + text.section('\n', 0, 0).section(". ", 0, 0).toStdString() + ")");
  std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered without a display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      const std::string text = arg == "--version" ? quenfar::VersionText("quenfar") : quenfar::WindowHelpText();
      return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  // Without a display and without a platform chosen (QT_QPA_PLATFORM, for
  // example offscreen) there is nothing the window could open on.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    SayThatADisplayIsNeeded("none was found (DISPLAY and WAYLAND_DISPLAY are not set)");
    return 1;
  }
  quenfar::gui::ShutdownSignals::Install();  // first: a signal from here on closes the window in order
  g_qtHandler = qInstallMessageHandler(OnStartupMessage);
  QApplication app(argc, argv);
  qInstallMessageHandler(g_qtHandler);
  std::setlocale(LC_TIME, "");  // the locale's short-date order
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  // The installed desktop entry and its icon (from the theme, or from the
  // install tree when its prefix is not among the system's data folders, or
  // the one rendered beside the build folder's executables when run from there).
  QGuiApplication::setDesktopFileName("quenfar");
  const std::string folder = quenfar::ExecutableFolder();
  QString icon = QString::fromStdString(quenfar::InstalledDataFolder(folder) + "/../icons/hicolor/256x256/apps/quenfar.png");
  if (!QFileInfo::exists(icon)) icon = QString::fromStdString(folder + "/../icons/256x256/quenfar.png");
  QApplication::setWindowIcon(QIcon::fromTheme("quenfar", QIcon(icon)));
  quenfar::gui::TakeScreenScale();
  quenfar::gui::InstallFontSubstitutes();
  quenfar::gui::QtUserDialogs dialogs;
  quenfar::gui::QuenfarWindow window(dialogs);
  quenfar::gui::ShutdownSignals shutdown(&window);  // also while a message of the start is open
  if (!window.start(quenfar::ExecutableFolder())) return 1;
  return app.exec();
}
