// Copying the main window's controls into the form's record before a command
// or a settings file is written, and the record back into the controls after
// one is read; and showing a command's result.
#include <QAction>
#include <QRadioButton>
#include <QSignalBlocker>

#include "gui/command_button.h"
#include "gui/input_box.h"
#include "gui/quenfar_window.h"
#include "gui/results_box.h"
#include "gui/value_check_box.h"

namespace quenfar::gui {
namespace {

std::string S(const QLineEdit* box) { return box->text().toStdString(); }

void SetText(QLineEdit* box, const std::string& text) {
  const QString t = QString::fromStdString(text);
  if (box->text() != t) box->setText(t);
}

void SetCaption(QAbstractButton* box, const std::string& caption) {
  const QString t = QString::fromStdString(caption);
  if (box->text() != t) box->setText(t);
}

// The form's single boxes and their fields in the record: a new text box
// or check box of the form is one line here.
struct TextBinding {
  InputBox* WindowControls::*box;
  std::string Quenfar::*field;
};
constexpr TextBinding kTextBoxes[] = {
    {&WindowControls::txtStartdate, &Quenfar::txtStartdate},
    {&WindowControls::txtEndDate, &Quenfar::txtEndDate},
    {&WindowControls::txtTZ, &Quenfar::txtTZ},
    {&WindowControls::txtNatalDate, &Quenfar::txtNatalDate},
    {&WindowControls::txtNatalTime, &Quenfar::txtNatalTime},
    {&WindowControls::txtZodiacDegree, &Quenfar::txtZodiacDegree},
    {&WindowControls::txtUserDefinedAngle, &Quenfar::txtUserDefinedAngle},
    {&WindowControls::txtAspectCode, &Quenfar::txtAspectCode},
};

struct CheckBinding {
  ValueCheckBox* WindowControls::*box;
  CheckValue Quenfar::*field;
};
constexpr CheckBinding kCheckBoxes[] = {
    {&WindowControls::chkP1Planets_G_or_H, &Quenfar::chkP1Planets_G_or_H},
    {&WindowControls::chkP2Planets_G_or_H, &Quenfar::chkP2Planets_G_or_H},
    {&WindowControls::chk_1_tr_to_other_tr_planets, &Quenfar::chk_1_tr_to_other_tr_planets},
    {&WindowControls::chkIgnoreDups, &Quenfar::chkIgnoreDups},
    {&WindowControls::chkUseSiderealZodiac, &Quenfar::chkUseSiderealZodiac},
    {&WindowControls::chkDoTransitTONatalToo, &Quenfar::chkDoTransitTONatalToo},
    {&WindowControls::chkUseLatitudes, &Quenfar::chkUseLatitudes},
    {&WindowControls::chkUse_ddmmyyyy_formatting, &Quenfar::chkUse_ddmmyyyy_formatting},
    {&WindowControls::chkUse_yyyymmdd_formatting, &Quenfar::chkUse_yyyymmdd_formatting},
    {&WindowControls::chkEclipse, &Quenfar::chkEclipse},
    {&WindowControls::chkWriteToFile, &Quenfar::chkWriteToFile},
};

struct MenuCheckBinding {
  QAction* WindowControls::*item;
  bool Quenfar::*field;
};
constexpr MenuCheckBinding kMenuChecks[] = {
    {&WindowControls::mnuUseVelmiraDisplaySettings, &Quenfar::mnuUseVelmiraDisplaySettings},
    {&WindowControls::mnuUseDorsekDisplaySettings, &Quenfar::mnuUseDorsekDisplaySettings},
};

CheckValue Value(const ValueCheckBox* box) { return static_cast<CheckValue>(box->value()); }

}  // namespace

void QuenfarWindow::controlsToState() {
  for (const TextBinding& b : kTextBoxes) q_.*b.field = S(c_.*b.box);
  for (const CheckBinding& b : kCheckBoxes) q_.*b.field = Value(c_.*b.box);
  for (const MenuCheckBinding& b : kMenuChecks) q_.*b.field = (c_.*b.item)->isChecked();
  for (size_t k = 0; k < c_.txtAspOrb.size(); ++k) q_.txtAspOrb[k] = S(c_.txtAspOrb[k]);
  for (size_t i = 0; i < kBodyCount; ++i) {
    q_.chkP1Planets[i] = Value(c_.chkP1Planets[i]);
    q_.chkP2Planets[i] = Value(c_.chkP2Planets[i]);
  }
  for (size_t k = 0; k < kAspectCount; ++k) q_.chkAspects[k] = Value(c_.chkAspects[k]);
  q_.optNatal_Transit_Progressed = {c_.optNatal_Transit_Progressed[0]->isChecked(),
                                    c_.optNatal_Transit_Progressed[1]->isChecked()};
}

void QuenfarWindow::stateToControls() {
  {
    // The record already holds slot 15's caption (the aspect file's at
    // startup); only typing in the custom-angle box renames the slot.
    const QSignalBlocker quiet(c_.txtUserDefinedAngle);
    for (const TextBinding& b : kTextBoxes) SetText(c_.*b.box, q_.*b.field);
  }
  for (const CheckBinding& b : kCheckBoxes) (c_.*b.box)->setValue(q_.*b.field);
  for (const MenuCheckBinding& b : kMenuChecks) (c_.*b.item)->setChecked(q_.*b.field);
  for (size_t k = 0; k < c_.txtAspOrb.size(); ++k) SetText(c_.txtAspOrb[k], q_.txtAspOrb[k]);
  for (size_t i = 0; i < kBodyCount; ++i) {
    c_.chkP1Planets[i]->setValue(q_.chkP1Planets[i]);
    c_.chkP2Planets[i]->setValue(q_.chkP2Planets[i]);
    SetCaption(c_.chkP1Planets[i], q_.chkP1PlanetsCaption[i]);
    SetCaption(c_.chkP2Planets[i], q_.chkP2PlanetsCaption[i]);
  }
  for (size_t k = 0; k < kAspectCount; ++k) {
    c_.chkAspects[k]->setValue(q_.chkAspects[k]);
    SetCaption(c_.chkAspects[k], q_.chkAspectsCaption[k]);
  }
  for (size_t o = 0; o < 2; ++o) c_.optNatal_Transit_Progressed[o]->setChecked(q_.optNatal_Transit_Progressed[o]);
}

void QuenfarWindow::showResult(const Result& result) {
  if (!result.ok) return;
  if (result.searched) {
    lastResult_ = std::make_shared<const Result>(result);
    // The box of the search shows its listing; the other one is emptied,
    // so that no earlier search's results stand beside it.
    const size_t box = result.resultsBox == 0 ? 0 : 1;
    c_.txtResults[box]->setProgramText(result.text);
    c_.txtResults[1 - box]->setProgramText(std::string());
  }
  // A command's caption ("v5.54 - Longitude Aspectarian") keeps the
  // program's name in front of it in the title bar.
  if (!result.caption.empty()) {
    QString caption = QString::fromStdString(result.caption);
    if (!caption.startsWith("Quenfar")) caption = "Quenfar " + caption;
    setWindowTitle(caption);
  }
  if (result.focusResults == 0 || result.focusResults == 1)
    c_.txtResults[static_cast<size_t>(result.focusResults)]->setFocus();
}

}  // namespace quenfar::gui
