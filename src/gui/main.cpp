// quenfar: the main window.
#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

#include <clocale>

#include "app/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_NUMERIC, "C");
  quenfar::Quenfar q;
  const std::string fatal = quenfar::StartProgram(q, quenfar::ExecutableFolder());
  if (!fatal.empty()) {
    QMessageBox::critical(nullptr, quenfar::kFatalErrorTitle, QString::fromStdString(fatal));
    return 1;
  }
  QMainWindow window;
  window.setWindowTitle(QString::fromStdString(q.caption));
  window.show();
  return app.exec();
}
