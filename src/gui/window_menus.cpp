// The menus of the main window with their access keys, shortcuts and the two
// check marks of the display entries.
#include <QMenuBar>

#include "gui/quenfar_window.h"

namespace quenfar::gui {
namespace {

// Adds a captioned, named entry to the menu, with a shortcut only when one is given. The shortcut
// is scoped to this window, so its key works while any of the main window's controls has the focus
// and not from the other windows.
QAction* Entry(QMenu* menu, const char* name, const char* caption, QKeySequence shortcut = QKeySequence()) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(name);
  if (!shortcut.isEmpty()) {
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
  }
  return a;
}

}  // namespace

// The menus appear in the bar in the order they are added here: File, Adjust Dates, Options, then
// Help. The bar's access letters F, A, O and H are letters that the main window's button captions
// avoid.
void QuenfarWindow::buildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu("&File");
  file->setObjectName("mnuFile");
  c_.mnuFileLoadSettings = Entry(file, "mnuFileLoadSettings", "&Load settings", QKeySequence(Qt::CTRL | Qt::Key_L));
  c_.mnuFileSaveSettings = Entry(file, "mnuFileSaveSettings", "&Save settings", QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addSeparator();
  c_.mnuFile_load_new_asteroid_file = Entry(file, "mnuFile_load_new_asteroid_file", "Load new asteroid file");
  file->addSeparator();
  c_.mnuNatalPlanetPositionsLongitude = Entry(file, "mnuNatalPlanetPositionsLongitude",
                                              "&Natal planet positions - longitude", QKeySequence(Qt::Key_F11));
  c_.mnuNatalPlanetPositionsDecl_Lat = Entry(file, "mnuNatalPlanetPositionsDecl_Lat",
                                             "Natal &planet positions - decl/lat", QKeySequence(Qt::Key_F12));
  // No shortcut: this entry is reached only through the menu or its access key T.
  c_.mnuNatalFromLocalTime = Entry(file, "mnuNatalFromLocalTime", "Natal moment from a local &time...");
  file->addSeparator();
  c_.mnuExplore = Entry(file, "mnuExplore", "&Explore results", QKeySequence(Qt::CTRL | Qt::Key_E));
  connect(c_.mnuExplore, &QAction::triggered, this, &QuenfarWindow::showExplore);
  file->addSeparator();
  // Closing the window: the inputs are kept in "Quenfar.ini", a running search is stopped first.
  c_.mnuFileQuit = Entry(file, "mnuFileQuit", "&Quit", QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Quitting goes through QWidget::close, so closeEvent runs. While a search is running, the close
  // is refused and is carried out only after the search stops.
  connect(c_.mnuFileQuit, &QAction::triggered, this, &QWidget::close);

  QMenu* dates = bar->addMenu("&Adjust Dates");
  dates->setObjectName("mnuAdjustDates");
  // F1 to F4 step the start and end dates rather than opening help; help is reached only through
  // the Help menu.
  c_.mnuPreviousStartDate = Entry(dates, "mnuPreviousStartDate", "&Previous start date", QKeySequence(Qt::Key_F1));
  c_.mnuNextStartDate = Entry(dates, "mnuNextStartDate", "&Next start date", QKeySequence(Qt::Key_F2));
  c_.mnuPreviousEndDate = Entry(dates, "mnuPreviousEndDate", "Previous &end date", QKeySequence(Qt::Key_F3));
  c_.mnuNextEndDate = Entry(dates, "mnuNextEndDate", "Next end &date", QKeySequence(Qt::Key_F4));
  dates->addSeparator();
  c_.mnuPreviousMonth = Entry(dates, "mnuPreviousMonth", "Previous month", QKeySequence(Qt::Key_F5));
  c_.mnuNextMonth = Entry(dates, "mnuNextMonth", "Next month", QKeySequence(Qt::Key_F6));

  QMenu* options = bar->addMenu("&Options");
  options->setObjectName("mnuOptions");
  c_.mnuUseVelmiraDisplaySettings =
      Entry(options, "mnuUseVelmiraDisplaySettings", "Use Velmira's display settings", QKeySequence(Qt::Key_F8));
  c_.mnuUseDorsekDisplaySettings =
      Entry(options, "mnuUseDorsekDisplaySettings", "Use Dorsek display settings", QKeySequence(Qt::Key_F9));
  // The two display entries are not in an action group, so checking one here does not clear the
  // other.
  for (QAction* a : {c_.mnuUseVelmiraDisplaySettings, c_.mnuUseDorsekDisplaySettings}) a->setCheckable(true);

  // "&Help": the help window and the About box.
  c_.mnuHelpMenu = bar->addMenu("&Help");
  c_.mnuHelpMenu->setObjectName("mnuHelpMenu");
  c_.mnuHelp = Entry(c_.mnuHelpMenu, "mnuHelp", "&Help");
  c_.mnuAbout = Entry(c_.mnuHelpMenu, "mnuAbout", "&About Quenfar");
  // This runs after Help has been added to the bar, so anything it adds must be placed relative to
  // that menu.
  buildMoreSearchesMenu();  // before "&Help"
}

}  // namespace quenfar::gui
