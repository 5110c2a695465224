// The "More searches" menu: out of bounds, lunations, eclipses, the
// void-of-course Moon and midpoints. The midpoints ask for their pairs and
// the void-of-course Moon for the bodies its aspects are taken to, in a
// small dialog; every entry then runs its command as a search button does.
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/more_search_commands.h"
#include "gui/quenfar_window.h"

namespace quenfar::gui {
namespace {

// A window-modal dialog with a text above its controls and OK and Cancel;
// it deletes itself when closed.
QDialog* SmallDialog(QWidget* parent, const char* name, const QString& title, const QString& text,
                     QVBoxLayout** body) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(name);
  dialog->setWindowTitle(title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QVBoxLayout(dialog);
  auto* label = new QLabel(text, dialog);
  label->setWordWrap(true);
  layout->addWidget(label);
  *body = layout;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->setObjectName("buttons");
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return dialog;
}

}  // namespace

void QuenfarWindow::buildMoreSearchesMenu() {
  auto* more = new QMenu("&More searches", menuBar());
  more->setObjectName("mnuMoreSearches");
  menuBar()->insertMenu(c_.mnuHelpMenu->menuAction(), more);
  for (const CommandInfo& c : MoreSearchCommands()) {
    QAction* a = more->addAction(QString::fromUtf8(c.caption));
    a->setObjectName(c.control);
    const CommandInfo* command = &c;
    connect(a, &QAction::triggered, this, [this, command] { startMoreSearch(command); });
  }
}

void QuenfarWindow::startMoreSearch(const CommandInfo* command) {
  if (!command || commandRunning_) return;
  QVBoxLayout* body = nullptr;
  if (command->run == cmdMidpoints_Click) {
    QDialog* dialog =
        SmallDialog(this, "dlgMidpoints", "Midpoints",
                    "Aspects of the P1 bodies, for the ticked aspects, to the nearer midpoint of each pair. "
                    "Pairs by body caption or index, as in Mars/Jupiter,Sun/Moon:",
                    &body);
    auto* pairs = new QLineEdit(QString::fromStdString(q_.midpointPairs.empty() ? "Mars/Jupiter" : q_.midpointPairs),
                                dialog);
    pairs->setObjectName("txtMidpointPairs");
    pairs->setMinimumWidth(360);
    body->insertWidget(1, pairs);
    connect(dialog, &QDialog::accepted, this, [this, command, pairs] {
      q_.midpointPairs = pairs->text().toStdString();
      runCommand(command);
    });
    dialog->open();
    // What the user types replaces the pairs shown; Enter then runs them.
    pairs->selectAll();
    pairs->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (command->run == cmdVoidOfCourse_Click) {
    QDialog* dialog = SmallDialog(this, "dlgVoidOfCourse", "Void-of-course Moon",
                                  "The Moon is void of course from its last major aspect (0, 60, 90, 120, 180) "
                                  "in a sign to its next ingress. Aspects to:",
                                  &body);
    auto* sunToPluto = new QRadioButton("Sun to Pluto", dialog);
    sunToPluto->setObjectName("optVoidToSunToPluto");
    auto* p2Set = new QRadioButton("The ticked P2 bodies", dialog);
    p2Set->setObjectName("optVoidToP2Set");
    (q_.voidOfCourseToP2Set ? p2Set : sunToPluto)->setChecked(true);
    body->insertWidget(1, sunToPluto);
    body->insertWidget(2, p2Set);
    connect(dialog, &QDialog::accepted, this, [this, command, p2Set] {
      q_.voidOfCourseToP2Set = p2Set->isChecked();
      runCommand(command);
    });
    dialog->open();
    return;
  }
  runCommand(command);
}

}  // namespace quenfar::gui
