// What the buttons, menu entries and option boxes of the main window do:
// each copies the controls into the state, calls the program, and copies the
// state back.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>

#include "form/run_command.h"
#include "form/date_format.h"
#include "app/program_info.h"
#include "form/settings_files.h"
#include "form/user_folders.h"
#include "astro/positions.h"
#include "astro/time_zone.h"
#include "gui/command_button.h"
#include "gui/help_window.h"
#include "gui/input_box.h"
#include "gui/natal_local_dialog.h"
#include "gui/natal_window.h"
#include "gui/quenfar_window.h"
#include "gui/results_box.h"
#include "gui/user_dialogs.h"
#include "gui/value_check_box.h"

namespace quenfar::gui {

// Handlers that change the state run through here: the controls are copied into q_ first so the
// action sees what the user typed, and copied back afterwards so the window shows what the action
// changed.
template <class Action>
void QuenfarWindow::withState(Action action) {
  controlsToState();
  action();
  stateToControls();
}

// The non-empty texts, each ending its own paragraph.
std::string JoinedMessages(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += "\n\n";
    joined += part;
  }
  while (!joined.empty() && joined.back() == '\n') joined.pop_back();
  return joined;
}

namespace {

// A note broken into lines of at most about `width` characters at blanks,
// for a box that does not wrap (its own line breaks kept).
QString WrappedWords(const QString& text, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split('\n')) {
    QString line;
    for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
      // A word starts a new line only when the line already holds something, so a word longer than
      // width stands alone on its line instead of being split.
      if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
        lines << line;
        line.clear();
      }
      line += (line.isEmpty() ? "" : " ") + word;
    }
    // Each paragraph adds a line even when it is empty, so the text's blank lines survive.
    lines << line;
  }
  return lines.join('\n');
}

}  // namespace

void QuenfarWindow::report(const std::string& text, bool warning) {
  // An empty text shows no box, so callers can pass a problem string that is empty on success.
  if (text.empty()) return;
  dialogs_.ShowMessage(this, "Quenfar", QString::fromStdString(text),
                       warning ? MessageIcon::kWarning : MessageIcon::kInformation);
}

void QuenfarWindow::connectControls() {
  for (const auto& [button, command] : c_.commandButtons) {
    const CommandInfo* run = command;
    // Each lambda captures its own command pointer, so the single runCommand slot serves every
    // entry of commandButtons.
    connect(button, &QPushButton::clicked, this, [this, run] { runCommand(run); });
  }
  connect(c_.cmdOpen, &QPushButton::clicked, this, &QuenfarWindow::openNatalData);
  connect(c_.cmdSave, &QPushButton::clicked, this, &QuenfarWindow::saveNatalData);
  connect(c_.mnuFileLoadSettings, &QAction::triggered, this, &QuenfarWindow::loadSettings);
  connect(c_.mnuFileSaveSettings, &QAction::triggered, this, &QuenfarWindow::saveSettings);
  connect(c_.mnuFile_load_new_asteroid_file, &QAction::triggered, this, &QuenfarWindow::loadAsteroidFile);
  connect(c_.mnuNatalPlanetPositionsLongitude, &QAction::triggered, this, [this] { showNatalReport(false); });
  connect(c_.mnuNatalPlanetPositionsDecl_Lat, &QAction::triggered, this, [this] { showNatalReport(true); });
  connect(c_.mnuNatalFromLocalTime, &QAction::triggered, this, &QuenfarWindow::enterNatalFromLocalTime);
  const std::pair<QAction*, DateStep> steps[] = {
      {c_.mnuPreviousStartDate, DateStep::kPreviousStartDate}, {c_.mnuNextStartDate, DateStep::kNextStartDate},
      {c_.mnuPreviousEndDate, DateStep::kPreviousEndDate},     {c_.mnuNextEndDate, DateStep::kNextEndDate},
      {c_.mnuPreviousMonth, DateStep::kPreviousMonth},         {c_.mnuNextMonth, DateStep::kNextMonth},
  };
  for (const auto& [action, step] : steps) {
    // The step is copied out of the structured binding before capture, because lambdas cannot
    // capture structured bindings before C++20.
    const DateStep s = step;
    connect(action, &QAction::triggered, this, [this, s] { adjustDates(s); });
  }
  connect(c_.mnuHelp, &QAction::triggered, this, &QuenfarWindow::showHelp);
  connect(c_.mnuAbout, &QAction::triggered, this, [this] {
    dialogs_.ShowMessage(this, "About Quenfar", QString::fromStdString(AboutText()), MessageIcon::kInformation);
  });
  connect(c_.chkUse_ddmmyyyy_formatting, &QCheckBox::clicked, this, [this] { clickDateFormatBox(false); });
  connect(c_.chkUse_yyyymmdd_formatting, &QCheckBox::clicked, this, [this] { clickDateFormatBox(true); });
  for (int i = 0; i < 2; ++i)
    connect(c_.optNatal_Transit_Progressed[static_cast<size_t>(i)], &QRadioButton::clicked, this,
            [this, i] { clickTransitOption(i); });
  // Slot 15's caption follows the custom angle as it is typed.
  connect(c_.txtUserDefinedAngle, &QLineEdit::textChanged, this, [this](const QString& text) {
    // The state and the caption of the custom aspect slot are updated on each keystroke, without a
    // full controlsToState.
    q_.txtUserDefinedAngle = text.toStdString();
    q_.chkAspectsCaption[kCustomSlot] = q_.txtUserDefinedAngle;
    c_.chkAspects[kCustomSlot]->setText(text);
  });
}

void QuenfarWindow::enterNatalFromLocalTime() {
  if (commandRunning_) return;
  // The zone box's text is passed only when it names a known zone; otherwise the dialog gets an
  // empty zone.
  const QString zone = IsZoneName(c_.txtTZ->text().toStdString()) ? c_.txtTZ->text().trimmed() : QString();
  NatalLocalDialog dialog(q_.dateStyle(), c_.txtNatalDate->text(), zone, this);
  // A cancelled dialog, or a conversion with a problem, leaves the date and time boxes as they
  // were.
  if (dialog.exec() != QDialog::Accepted || !dialog.conversion().problem.empty()) return;
  c_.txtNatalDate->setText(QString::fromStdString(dialog.conversion().natalDate));
  c_.txtNatalTime->setText(QString::fromStdString(dialog.conversion().natalTime));
  std::string note = dialog.conversion().said;
  if (!dialog.conversion().warning.empty()) note += " " + dialog.conversion().warning;
  statusBar()->showMessage(QString::fromStdString(note));
}

void QuenfarWindow::showNatalReport(bool declLat) {
  const CommandInfo* command = FindCommand(declLat ? "natal-decl" : "natal-longitude");
  // Nothing runs while another command is running, or when the command is not found.
  if (!command || commandRunning_) return;
  controlsToState();
  // RunCommand runs on this thread, so the wait cursor covers the whole computation; it is
  // restored before any message box can appear.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Result outcome = RunCommand(q_, *command);
  QApplication::restoreOverrideCursor();
  if (!outcome.ok) {
    report(outcome.error, true);
    return;
  }
  // Bodies the library could not compute (the minor planets without their
  // files, on a fresh machine) are named at the end of the report's window
  // and said in the status line; the clipboard has the report alone.
  if (natal_) natal_->close();  // deleted on close: every report opens a fresh window
  natal_ = new NatalWindow(this);
  connect(natal_, &NatalWindow::escapePressed, this, [this] {
    activateWindow();  // the focus returns to the control that last had it
    raise();
  });
  QString shown = ShownText(outcome.text);
  if (!outcome.warnings.empty()) {
    while (shown.endsWith('\n')) shown.chop(1);
    shown += "\n\n" + WrappedWords(QString::fromStdString(outcome.warnings).trimmed(), 44);
    statusBar()->showMessage(QString("%1: %2 of the bodies could not be computed; the report's window names them.")
                                 .arg(QString::fromUtf8(command->caption))
                                 .arg(outcome.unavailableBodies.size()));
  } else {
    statusBar()->clearMessage();
  }
  natal_->show();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(QString::fromStdString(outcome.text));
  natal_->setReport(shown);
  natal_->placeBeside(this);
  natal_->raise();
  natal_->activateWindow();
  natal_->textBox()->setFocus();
}

void QuenfarWindow::adjustDates(DateStep step) {
  std::string message;
  // The message from AdjustDates is shown as a warning after the controls are refreshed; an empty
  // message shows nothing.
  withState([&] { message = AdjustDates(q_, step); });
  report(message, true);
}

void QuenfarWindow::clickDateFormatBox(bool yyyymmddBox) {
  withState([&] {
    // The box is read after controlsToState, so the state the click has just set is the one passed
    // on.
    const ValueCheckBox* box = yyyymmddBox ? c_.chkUse_yyyymmdd_formatting : c_.chkUse_ddmmyyyy_formatting;
    ClickDateFormatBox(q_, yyyymmddBox, static_cast<CheckValue>(box->value()));
  });
}

void QuenfarWindow::clickTransitOption(int index) {
  withState([&] { SelectTransitOption(q_, index); });
}

void QuenfarWindow::showHelp() {
  // The help window is given q_ after controlsToState, so it is built from the current controls.
  if (help_) help_->close();  // a fresh window on "help.txt" every time
  controlsToState();
  help_ = new HelpWindow(q_, dialogs_, this);
  connect(help_, &HelpWindow::closed, this, [this] { activateWindow(); });
  const QRect main = frameGeometry();
  // Centres the help window on the main window's frame.
  help_->move(main.center() - QPoint(help_->width() / 2, help_->height() / 2));
  help_->show();
}

}  // namespace quenfar::gui
