// "Natal moment from a local time": a birth record's local date and clock
// time in a named zone, turned into the UT natal date and time of the main
// window's boxes. The conversion is shown as it is typed, with the offset it
// uses and a warning for a time the clocks repeated or skipped.
#pragma once

#include <QDialog>

#include "base/date_style.h"
#include "commands/natal_local.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quenfar::gui {

class NatalLocalDialog : public QDialog {
  Q_OBJECT
 public:
  // The boxes start from the natal date in use and the run's zone when it
  // is a name.
  NatalLocalDialog(const DateStyle& style, const QString& date, const QString& zone, QWidget* parent);

  QLineEdit* dateBox() const { return date_; }
  QLineEdit* timeBox() const { return time_; }
  QLineEdit* zoneBox() const { return zone_; }
  QLabel* resultLabel() const { return result_; }
  QPushButton* setButton() const { return set_; }

  // The conversion of what the boxes hold now.
  const NatalFromLocal& conversion() const { return conversion_; }

 private:
  void convert();

  DateStyle style_;
  QLineEdit *date_, *time_, *zone_;
  QLabel* result_;
  QPushButton* set_;
  NatalFromLocal conversion_;
};

}  // namespace quenfar::gui
