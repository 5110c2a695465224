// SIGTERM and SIGHUP end the window as its close button does: the window
// closes and "Quenfar.ini" is written; while a command is writing its files
// the close waits for it.
#include <signal.h>

#include "gui/shutdown_signals.h"
#include "gui_test_support.h"

namespace quenfar::gui::testing {

class ShutdownSignalsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    PrepareApplication();
    QVERIFY(ShutdownSignals::Install());
  }

  void theSignalsCloseTheWindowAndWriteTheStartupSettings_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
  }

  void theSignalsCloseTheWindowAndWriteTheStartupSettings() {
    QFETCH(int, signal);
    ProgramFolder folder;
    StartedWindow s(folder);
    QVERIFY(s.started);
    ShutdownSignals shutdown(&s.window);
    s.window.controls().txtNatalDate->setText("07/04/1976");
    QVERIFY(!QFile::exists(folder.file("Quenfar.ini")));
    ::raise(signal);  // the program goes on: the handler only notes the signal
    QTRY_VERIFY_WITH_TIMEOUT(!s.window.isVisible(), 10000);
    const QByteArray ini = FileBytes(folder.file("Quenfar.ini"));
    QCOMPARE(ini.count("\r\n"), 106);
    QVERIFY(ini.contains("\r\nnatal_date=1976-07-04\r\n"));
  }
};

}  // namespace quenfar::gui::testing

int main(int argc, char** argv) {
  quenfar::gui::testing::StartWatchdog();
  QApplication app(argc, argv);
  quenfar::gui::testing::ShutdownSignalsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "shutdown_signals_test.moc"
