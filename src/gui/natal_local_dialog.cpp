/*
 * Builds a dialog of three boxes: local date, clock time and zone name. After every edit it
 * reconverts them with `ConvertNatalFromLocal` and keeps the result in `conversion_` for the
 * caller. `convert` enables the Set button only when the conversion reports no problem. It shows,
 * in order of precedence, the boxes still unfilled, then the problem in red, or else the result
 * text with any warning in orange.
 */
#include "gui/natal_local_dialog.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "astro/time_zone.h"

namespace quenfar::gui {

NatalLocalDialog::NatalLocalDialog(const DateStyle& style, const QString& date, const QString& zone, QWidget* parent)
    : QDialog(parent), style_(style) {
  setObjectName("dlgNatalLocal");
  setWindowTitle("Natal moment from a local time");
  date_ = new QLineEdit(date, this);
  date_->setObjectName("txtLocalBirthDate");
  time_ = new QLineEdit(this);
  time_->setObjectName("txtLocalBirthTime");
  time_->setPlaceholderText("hh:mm");
  zone_ = new QLineEdit(zone, this);
  zone_->setObjectName("txtLocalBirthZone");
  zone_->setPlaceholderText("Europe/Berlin");
  QStringList zones;
  for (const std::string& name : ZoneNames()) zones << QString::fromStdString(name);
  // The completer is parented to the zone box, matches anywhere in a zone name and ignores case.
  // Typing "berl" therefore offers "Europe/Berlin" if the zone list contains it.
  auto* completer = new QCompleter(zones, zone_);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchContains);
  zone_->setCompleter(completer);

  result_ = new QLabel(this);
  result_->setObjectName("lblNatalLocalResult");
  result_->setWordWrap(true);
  result_->setMinimumWidth(420);
  result_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* form = new QFormLayout;
  form->addRow("Local birth date:", date_);
  form->addRow("Local clock time:", time_);
  form->addRow("Time zone:", zone_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  set_ = buttons->addButton("Set natal date and time", QDialogButtonBox::AcceptRole);
  set_->setObjectName("cmdSetNatal");
  set_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("The natal boxes hold UT. Type the birth record's local date and clock time, and the\n"
                               "zone it was read in: the offset in force that day is taken from the zone's history.",
                               this));
  layout->addLayout(form);
  layout->addWidget(result_);
  layout->addWidget(buttons);
  // Each edit of any box reruns the conversion at once.
  for (QLineEdit* box : {date_, time_, zone_}) connect(box, &QLineEdit::textChanged, this, &NatalLocalDialog::convert);
  // The conversion runs once at the start so the label and the Set button match the prefilled date
  // and zone.
  convert();
  // The date and zone arrive prefilled, so the focus goes to the time box.
  time_->setFocus();
}

void NatalLocalDialog::convert() {
  conversion_ = ConvertNatalFromLocal(style_, date_->text().toStdString(), time_->text().toStdString(),
                                      zone_->text().toStdString());
  const bool ok = conversion_.problem.empty();
  set_->setEnabled(ok);
  // A box not filled in yet is no error: the dialog says what it still needs.
  QStringList missing;
  if (date_->text().trimmed().isEmpty()) missing << "the local birth date";
  if (time_->text().trimmed().isEmpty()) missing << "the local clock time";
  if (zone_->text().trimmed().isEmpty()) missing << "the time zone";
  // Empty boxes are listed only when the conversion fails. With the date and time empty, this
  // reads "Type the local birth date and the local clock time." With all three empty, it reads
  // "Type the local birth date, the local clock time and the time zone."
  if (!ok && !missing.isEmpty()) {
    result_->setStyleSheet(QString());
    const QString last = missing.takeLast();
    result_->setText("Type " + (missing.isEmpty() ? last : missing.join(", ") + " and " + last) + ".");
    return;
  }
  if (!ok) {
    result_->setStyleSheet("color: #a00000;");
    result_->setText(QString::fromStdString(conversion_.problem));
    return;
  }
  // A warning turns the text orange. Otherwise any earlier red or orange is cleared.
  result_->setStyleSheet(conversion_.warning.empty() ? QString() : QString("color: #a05000;"));
  QString text = QString::fromStdString(conversion_.said);
  if (!conversion_.warning.empty()) text += "\n" + QString::fromStdString(conversion_.warning);
  result_->setText(text);
}

}  // namespace quenfar::gui
