/*
 * Runs the help window: it reads a text file into a plain-text box on opening and on "Edit/Load",
 * and writes the box back out on "Save". Both buttons first ask for a path through `chooseFile`,
 * which overwrites `helpFilePath_`. For that reason `loadFile` and `saveFile` restore the earlier
 * path when the read or the write fails. Problems are shown through `UserDialogs` rather than
 * thrown.
 */
#include "gui/help_window.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "app/atomic_file.h"
#include "form/file_dialog_setup.h"
#include "astro/comma_items.h"
#include "gui/command_button.h"
#include "gui/fonts.h"
#include "gui/results_box.h"
#include "gui/twips.h"
#include "gui/user_dialogs.h"

namespace quenfar::gui {
namespace {

// The box fills the window beside the buttons, 60 twips from each edge.
constexpr int kBoxLeft = 1440, kBoxTop = 60, kMargin = 60;

// Larger files are not shown: a help text is far smaller, and a huge or
// endless file chosen by mistake must neither exhaust memory nor hang the
// window (nor be shown cut short, where "Save" would then lose its end).
constexpr size_t kHelpFileLimit = 16u << 20;

QString CaptionFor(const std::string& path) { return "Quenfar Help File - " + QString::fromStdString(path); }

}  // namespace

// Sizes are given in twips and converted by `Px`. The window is the box's left offset, plus the
// box, plus the right margin.
HelpWindow::HelpWindow(const Quenfar& q, UserDialogs& dialogs, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), q_(q), dialogs_(dialogs) {
  setObjectName("frmHelpFiles");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Help");
  setFont(CourierNewFont(9));
  resize(Px(kBoxLeft + 11000 + kMargin), Px(kBoxTop + 6000 + kMargin));

  cmdLoadFile_ = new CommandButton("Edit/Load help file", QColor(), this);
  cmdSaveAsFile_ = new CommandButton("Save help file", QColor(), this);
  cmdLoadFile_->setObjectName("cmdLoadFile");
  cmdSaveAsFile_->setObjectName("cmdSaveAsFile");
  for (QPushButton* b : {cmdLoadFile_, cmdSaveAsFile_}) b->setFont(SansFont(9.75, true));
  cmdLoadFile_->setGeometry(TwipsRect(60, 75, 1300, 1200));
  cmdSaveAsFile_->setGeometry(TwipsRect(60, 1455, 1300, 1200));
  richText1_ = new QPlainTextEdit(this);
  richText1_->setObjectName("RichText1");
  richText1_->setFont(CourierNewFont(9));
  richText1_->setGeometry(TwipsRect(kBoxLeft, kBoxTop, 11000, 6000));
  connect(cmdLoadFile_, &QPushButton::clicked, this, &HelpWindow::loadFile);
  connect(cmdSaveAsFile_, &QPushButton::clicked, this, &HelpWindow::saveFile);

  helpFilePath_ = q_.programFolder + "/help.txt";
  // A failed read leaves the box empty, and the caption still names the expected path.
  const QString error = readIntoBox(helpFilePath_);
  if (!error.isEmpty())
    dialogs_.ShowMessage(this, "Help", error + " The help window stays empty.", MessageIcon::kWarning);
  setWindowTitle(CaptionFor(helpFilePath_));
}

QString HelpWindow::readIntoBox(const std::string& path) {
  const QString name = QString::fromStdString(path);
  // Asking for one byte more than the limit tells an oversized file apart from one exactly at the
  // limit. A 20 MB file yields 16 MiB plus one byte, so it is refused without reading the rest of
  // it.
  const auto text = ReadFileHead(path, kHelpFileLimit + 1);
  if (!text) return "The file " + name + " cannot be read.";
  if (text->size() > kHelpFileLimit)
    return "The file " + name + " is larger than " + QString::number(kHelpFileLimit >> 20) +
           " MB and is not shown.";
  richText1_->setPlainText(ShownText(*text));
  return QString();
}

bool HelpWindow::chooseFile(bool save) {
  // The dialog starts from the current help file path.
  const auto chosen = dialogs_.ChooseFile(this, DialogSetup(q_, FileKind::kHelp, save, helpFilePath_));
  if (!chosen) return false;
  helpFilePath_ = chosen->toStdString();
  return true;
}

void HelpWindow::loadFile() {
  const std::string before = helpFilePath_;
  if (!chooseFile(false)) return;
  const QString error = readIntoBox(helpFilePath_);
  if (!error.isEmpty()) {
    dialogs_.ShowMessage(this, "Help", error, MessageIcon::kWarning);
    helpFilePath_ = before;
    return;
  }
  // After a load the caption always reads "help.txt", whatever file was chosen.
  setWindowTitle("Quenfar Help File - help.txt");
}

void HelpWindow::saveFile() {
  const std::string before = helpFilePath_;
  if (!chooseFile(true)) return;
  // On failure the previous path is restored and the caption keeps its old text.
  const std::string error = WriteFileAtomically(helpFilePath_, ProgramText(richText1_->toPlainText()));
  if (!error.empty()) {
    dialogs_.ShowMessage(this, "Help", QString::fromStdString(error), MessageIcon::kWarning);
    helpFilePath_ = before;
    return;
  }
  // The caption changes only after a successful write.
  setWindowTitle(CaptionFor(helpFilePath_));
}

void HelpWindow::resizeEvent(QResizeEvent*) {
  // While minimized, the box keeps its geometry, since its size would be meaningless then.
  if (isMinimized()) return;
  // The box keeps its left and top offsets and fills the rest of the window. Its size is clamped
  // at 0 when the window is smaller than the offsets plus the margin.
  richText1_->setGeometry(Px(kBoxLeft), Px(kBoxTop), std::max(0, width() - Px(kBoxLeft + kMargin)),
                          std::max(0, height() - Px(kBoxTop + kMargin)));
}

void HelpWindow::closeEvent(QCloseEvent* event) {
  // `closed` is emitted before the close is accepted, so listeners hear it before the window is
  // deleted on close.
  emit closed();
  event->accept();
}

}  // namespace quenfar::gui
