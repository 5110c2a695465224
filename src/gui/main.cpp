// quenfar: the main window.
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyleFactory>

#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/program_info.h"
#include "app/startup.h"
#include "app/user_folders.h"
#include "gui/fonts.h"
#include "gui/quenfar_window.h"
#include "gui/shutdown_signals.h"
#include "gui/twips.h"
#include "gui/user_dialogs.h"

int main(int argc, char** argv) {
  // --help and --version are answered without a display.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      const std::string text = arg == "--version" ? quenfar::VersionText("quenfar") : quenfar::WindowHelpText();
      return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
    }
  }
  quenfar::gui::ShutdownSignals::Install();  // first: a signal from here on closes the window in order
  QApplication app(argc, argv);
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
