// Copying the main window's controls into the Quenfar state before a command
// and the state back into the controls after it.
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

}  // namespace

void QuenfarWindow::controlsToState() {
  q_.txtStartdate = S(c_.txtStartdate);
  q_.txtEndDate = S(c_.txtEndDate);
  q_.txtTZ = S(c_.txtTZ);
  q_.txtNatalDate = S(c_.txtNatalDate);
  q_.txtNatalTime = S(c_.txtNatalTime);
  q_.txtZodiacDegree = S(c_.txtZodiacDegree);
  q_.txtUserDefinedAngle = S(c_.txtUserDefinedAngle);
  q_.txtAspectCode = S(c_.txtAspectCode);
  for (size_t k = 0; k < c_.txtAspOrb.size(); ++k) q_.txtAspOrb[k] = S(c_.txtAspOrb[k]);
  for (size_t i = 0; i < kBodyCount; ++i) {
    q_.chkP1Planets[i] = static_cast<CheckValue>(c_.chkP1Planets[i]->value());
    q_.chkP2Planets[i] = static_cast<CheckValue>(c_.chkP2Planets[i]->value());
  }
  for (size_t k = 0; k < kAspectCount; ++k) q_.chkAspects[k] = static_cast<CheckValue>(c_.chkAspects[k]->value());
  auto v = [](const ValueCheckBox* b) { return static_cast<CheckValue>(b->value()); };
  q_.chkP1Planets_G_or_H = v(c_.chkP1Planets_G_or_H);
  q_.chkP2Planets_G_or_H = v(c_.chkP2Planets_G_or_H);
  q_.optNatal_Transit_Progressed = {c_.optNatal_Transit_Progressed[0]->isChecked(),
                                    c_.optNatal_Transit_Progressed[1]->isChecked()};
  q_.chk_1_tr_to_other_tr_planets = v(c_.chk_1_tr_to_other_tr_planets);
  q_.chkIgnoreDups = v(c_.chkIgnoreDups);
  q_.chkUseSiderealZodiac = v(c_.chkUseSiderealZodiac);
  q_.chkDoTransitTONatalToo = v(c_.chkDoTransitTONatalToo);
  q_.chkUseLatitudes = v(c_.chkUseLatitudes);
  q_.chkUse_ddmmyyyy_formatting = v(c_.chkUse_ddmmyyyy_formatting);
  q_.chkUse_yyyymmdd_formatting = v(c_.chkUse_yyyymmdd_formatting);
  q_.chkEclipse = v(c_.chkEclipse);
  q_.chkWriteToFile = v(c_.chkWriteToFile);
  for (size_t r = 0; r < 2; ++r) q_.txtResults[r] = c_.txtResults[r]->programText();
  q_.mnuUseVelmiraDisplaySettings = c_.mnuUseVelmiraDisplaySettings->isChecked();
  q_.mnuUseDorsekDisplaySettings = c_.mnuUseDorsekDisplaySettings->isChecked();
}

void QuenfarWindow::stateToControls() {
  SetText(c_.txtStartdate, q_.txtStartdate);
  SetText(c_.txtEndDate, q_.txtEndDate);
  SetText(c_.txtTZ, q_.txtTZ);
  SetText(c_.txtNatalDate, q_.txtNatalDate);
  SetText(c_.txtNatalTime, q_.txtNatalTime);
  SetText(c_.txtZodiacDegree, q_.txtZodiacDegree);
  {
    // The state already holds slot 15's caption (the aspect file's at startup);
    // only typing in the box renames the slot.
    const QSignalBlocker quiet(c_.txtUserDefinedAngle);
    SetText(c_.txtUserDefinedAngle, q_.txtUserDefinedAngle);
  }
  SetText(c_.txtAspectCode, q_.txtAspectCode);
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
  c_.chkP1Planets_G_or_H->setValue(q_.chkP1Planets_G_or_H);
  c_.chkP2Planets_G_or_H->setValue(q_.chkP2Planets_G_or_H);
  for (size_t o = 0; o < 2; ++o) c_.optNatal_Transit_Progressed[o]->setChecked(q_.optNatal_Transit_Progressed[o]);
  c_.chk_1_tr_to_other_tr_planets->setValue(q_.chk_1_tr_to_other_tr_planets);
  c_.chkIgnoreDups->setValue(q_.chkIgnoreDups);
  c_.chkUseSiderealZodiac->setValue(q_.chkUseSiderealZodiac);
  c_.chkDoTransitTONatalToo->setValue(q_.chkDoTransitTONatalToo);
  c_.chkUseLatitudes->setValue(q_.chkUseLatitudes);
  c_.chkUse_ddmmyyyy_formatting->setValue(q_.chkUse_ddmmyyyy_formatting);
  c_.chkUse_yyyymmdd_formatting->setValue(q_.chkUse_yyyymmdd_formatting);
  c_.chkEclipse->setValue(q_.chkEclipse);
  c_.chkWriteToFile->setValue(q_.chkWriteToFile);
  for (size_t r = 0; r < 2; ++r) c_.txtResults[r]->setProgramText(q_.txtResults[r]);
  c_.mnuUseVelmiraDisplaySettings->setChecked(q_.mnuUseVelmiraDisplaySettings);
  c_.mnuUseDorsekDisplaySettings->setChecked(q_.mnuUseDorsekDisplaySettings);
  // A command's caption ("v5.54 - Longitude Aspectarian") keeps the
  // program's name in front of it in the title bar.
  QString caption = QString::fromStdString(q_.caption);
  if (!caption.startsWith("Quenfar")) caption = "Quenfar " + caption;
  if (windowTitle() != caption) setWindowTitle(caption);
}

}  // namespace quenfar::gui
