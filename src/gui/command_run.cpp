// A search command on a worker thread: the window keeps painting and
// answering while it runs, shows its progress, and can stop it. The command
// works on the request read from the form when it starts; the window shows
// its result only when it has run to its end, so a cancelled command leaves
// the results, the event table and every file as they were.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>

#include <cmath>

#include "form/run_command.h"
#include "form/user_folders.h"
#include "astro/positions.h"
#include "form/form_request.h"
#include "gui/command_button.h"
#include "gui/input_box.h"
#include "gui/quenfar_window.h"
#include "gui/results_box.h"
#include "gui/value_check_box.h"

namespace quenfar::gui {

// What a worker thread runs and gives back.
struct CommandJob {
  const CommandInfo* command = nullptr;
  RequestReading reading;
  RunControl control;
  Result outcome;
  std::string folderProblem;
};

namespace {

QString TimeLeftText(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return QString();
  if (seconds < 60) return QString("about %1 s left").arg(std::max(1, static_cast<int>(std::lround(seconds))));
  return QString("about %1 min left").arg(static_cast<int>(std::lround(seconds / 60.0)));
}

}  // namespace

void QuenfarWindow::buildRunPanel() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusBar");
  bar->setSizeGripEnabled(false);
  auto* name = new QLabel(bar);
  name->setObjectName("lblRunningCommand");
  auto* progress = new QProgressBar(bar);
  progress->setObjectName("prgSearch");
  progress->setRange(0, 1000);
  progress->setTextVisible(true);
  progress->setFormat("%p%");
  progress->setMaximumWidth(260);
  auto* left = new QLabel(bar);
  left->setObjectName("lblTimeLeft");
  auto* cancel = new QPushButton("Cancel", bar);
  cancel->setObjectName("cmdCancelSearch");
  cancel->setCursor(Qt::ArrowCursor);  // the window shows the hourglass; the way out does not
  for (QWidget* w : std::initializer_list<QWidget*>{name, progress, left, cancel}) {
    bar->addPermanentWidget(w);
    w->hide();
  }
  connect(cancel, &QPushButton::clicked, this, &QuenfarWindow::cancelCommand);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setObjectName("escapeCancelsSearch");
  escape->setContext(Qt::WindowShortcut);
  escape->setEnabled(false);
  connect(escape, &QShortcut::activated, this, &QuenfarWindow::cancelCommand);
}

void QuenfarWindow::setRunning(bool running, const QString& name) {
  commandRunning_ = running;
  // Nothing that starts a command or changes its inputs can be used while
  // one runs, so that nothing is queued behind it.
  for (const auto& [button, command] : c_.commandButtons) button->setEnabled(!running);
  for (QWidget* w : std::initializer_list<QWidget*>{c_.cmdOpen, c_.cmdSave}) w->setEnabled(!running);
  for (QAction* a : {c_.mnuFileLoadSettings, c_.mnuFileSaveSettings, c_.mnuFile_load_new_asteroid_file,
                     c_.mnuNatalPlanetPositionsLongitude, c_.mnuNatalPlanetPositionsDecl_Lat, c_.mnuNatalFromLocalTime,
                     c_.mnuPreviousStartDate,
                     c_.mnuNextStartDate, c_.mnuPreviousEndDate, c_.mnuNextEndDate, c_.mnuPreviousMonth,
                     c_.mnuNextMonth, c_.mnuUseVelmiraDisplaySettings, c_.mnuUseDorsekDisplaySettings})
    a->setEnabled(!running);
  if (auto* more = menuBar()->findChild<QMenu*>("mnuMoreSearches")) more->menuAction()->setEnabled(!running);
  // The inputs keep the values the command runs with.
  std::vector<QWidget*> inputs = {c_.txtStartdate, c_.txtEndDate, c_.txtTZ, c_.txtNatalDate, c_.txtNatalTime,
                                  c_.txtZodiacDegree, c_.txtUserDefinedAngle, c_.txtAspectCode,
                                  c_.chkP1Planets_G_or_H, c_.chkP2Planets_G_or_H, c_.chk_1_tr_to_other_tr_planets,
                                  c_.chkIgnoreDups, c_.chkUseSiderealZodiac, c_.chkDoTransitTONatalToo,
                                  c_.chkUseLatitudes, c_.chkUse_ddmmyyyy_formatting, c_.chkUse_yyyymmdd_formatting,
                                  c_.chkEclipse, c_.chkWriteToFile};
  for (auto* w : c_.txtAspOrb) inputs.push_back(w);
  for (auto* w : c_.chkP1Planets) inputs.push_back(w);
  for (auto* w : c_.chkP2Planets) inputs.push_back(w);
  for (auto* w : c_.chkAspects) inputs.push_back(w);
  for (auto* w : c_.optNatal_Transit_Progressed) inputs.push_back(w);
  for (QWidget* w : inputs)
    if (w) w->setEnabled(!running);

  QStatusBar* bar = statusBar();
  for (const char* object : {"lblRunningCommand", "prgSearch", "lblTimeLeft", "cmdCancelSearch"})
    if (auto* w = bar->findChild<QWidget*>(object)) w->setVisible(running);
  if (auto* escape = findChild<QShortcut*>("escapeCancelsSearch")) escape->setEnabled(running);
  if (running) {
    bar->clearMessage();
    bar->findChild<QLabel*>("lblRunningCommand")->setText(name);
    bar->findChild<QProgressBar*>("prgSearch")->setValue(0);
    bar->findChild<QLabel*>("lblTimeLeft")->setText(QString());
    bar->findChild<QPushButton*>("cmdCancelSearch")->setEnabled(true);
    centralWidget()->setCursor(Qt::WaitCursor);
    menuBar()->setCursor(Qt::WaitCursor);
    runClock_.start();
  } else {
    centralWidget()->unsetCursor();
    menuBar()->unsetCursor();
  }
}

void QuenfarWindow::showProgress(double done) {
  if (!commandRunning_) return;
  QStatusBar* bar = statusBar();
  bar->findChild<QProgressBar*>("prgSearch")->setValue(static_cast<int>(std::lround(done * 1000.0)));
  const double elapsed = static_cast<double>(runClock_.elapsed()) / 1000.0;
  // A guess of the time left needs a little of the work done first.
  if (done >= 0.02 && elapsed >= 0.5)
    bar->findChild<QLabel*>("lblTimeLeft")->setText(TimeLeftText(elapsed * (1.0 - done) / done));
}

void QuenfarWindow::runCommand(const CommandInfo* command) {
  if (!command || commandRunning_) return;
  controlsToState();
  auto job = std::make_shared<CommandJob>();
  job->command = command;
  job->folderProblem = PrepareOutputFolders(q_);  // the cause of the file errors that follow it
  job->reading = ReadRequest(q_, *command);
  job->control.threads = q_.run.threads;
  cancel_ = job->control.cancel;
  QPointer<QuenfarWindow> self(this);
  job->control.progress = [self](double done) {
    QMetaObject::invokeMethod(
        qApp, [self, done] { if (self) self->showProgress(done); }, Qt::QueuedConnection);
  };
  setRunning(true, QString::fromUtf8(command->caption));
  QThread* worker = QThread::create([job] {
    if (job->reading.request) {
      job->outcome = Run(*job->command, *job->reading.request, job->control);
    } else {
      job->outcome.ok = false;
      job->outcome.error = job->reading.refusal;
    }
  });
  worker->setObjectName("searchWorker");
  connect(worker, &QThread::finished, this, [this, job, worker] {
    worker->deleteLater();
    finishCommand(job);
  });
  worker->start();
}

void QuenfarWindow::cancelCommand() {
  if (!commandRunning_ || !cancel_) return;
  cancel_->store(true);
  statusBar()->findChild<QPushButton*>("cmdCancelSearch")->setEnabled(false);
  statusBar()->findChild<QLabel*>("lblTimeLeft")->setText("stopping...");
}

void QuenfarWindow::finishCommand(const std::shared_ptr<CommandJob>& job) {
  setRunning(false, QString());
  cancel_.reset();
  const Result& outcome = job->outcome;
  if (outcome.cancelled) {
    statusBar()->showMessage("The search was cancelled: the results and the files are as they were.");
  } else {
    // The command ran to its end (or was refused): the window shows its result.
    showResult(outcome);
    QString status = outcome.ok ? QString("%1: done in %2 s.")
                                      .arg(QString::fromUtf8(job->command->caption))
                                      .arg(static_cast<double>(runClock_.elapsed()) / 1000.0, 0, 'f', 1)
                                : QString("%1: not run.").arg(QString::fromUtf8(job->command->caption));
    // Positions from the library's analytical ephemeris: said once, where the run's end is said.
    if (!outcome.ephemerisNotice.empty()) status += " " + QString::fromStdString(outcome.ephemerisNotice);
    statusBar()->showMessage(status);
  }
  if (closeAfterRun_) {
    close();
  } else if (!outcome.cancelled) {
    if (!outcome.ok) {
      report(JoinedMessages({job->folderProblem, outcome.error}), true);
    } else {
      // A note on bodies the library could not compute is information; a
      // file or folder that could not be written, or a library failure, is a failure.
      const bool failed = !job->folderProblem.empty() || outcome.libraryFailed || outcome.filesFailed;
      report(JoinedMessages({TakeUserFolderNotice(q_), job->folderProblem, outcome.warnings}), failed);
    }
  }
  emit commandFinished();
}

}  // namespace quenfar::gui
