/*
 * Builds save-dialog set-ups from an extension, and shows the real Qt message boxes and file
 * dialogs behind the UserDialogs interface. Both dialogs run modally through exec, so each call
 * returns only once the user has answered.
 */
#include "gui/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quenfar::gui {

FileDialogSetup SaveFileSetup(const std::string& title, const std::string& extension, const std::string& folder,
                              const std::string& fileName) {
  FileDialogSetup setup;
  setup.save = true;
  setup.title = title;
  setup.defaultExtension = extension;
  // Any extension other than csv or svg is labelled as PNG images, though the pattern still uses
  // the extension given.
  setup.filterName = extension == "csv" ? "CSV files" : extension == "svg" ? "SVG drawings" : "PNG images";
  setup.filterPattern = "*." + extension;
  setup.folder = folder;
  setup.fileName = fileName;
  return setup;
}

void QtUserDialogs::ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageIcon icon) {
  QMessageBox box(icon == MessageIcon::kCritical  ? QMessageBox::Critical
                  : icon == MessageIcon::kWarning ? QMessageBox::Warning
                                                  : QMessageBox::Information,
                  title, text, QMessageBox::Ok, parent);
  box.exec();
}

std::optional<QString> QtUserDialogs::ChooseFile(QWidget* parent, const FileDialogSetup& setup) {
  QFileDialog dialog(parent, QString::fromStdString(setup.title), QString::fromStdString(setup.folder));
  dialog.setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Open mode accepts only an existing file; save mode accepts any name.
  dialog.setFileMode(setup.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(setup.defaultExtension));
  const QString filter =
      QString::fromStdString(setup.filterName) + " (" + QString::fromStdString(setup.filterPattern) + ")";
  dialog.setNameFilters({filter});
  dialog.selectNameFilter(filter);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);  // asks before replacing a file
  // An empty file name leaves the dialog's own starting selection as it is.
  if (!setup.fileName.empty()) dialog.selectFile(QString::fromStdString(setup.fileName));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  // An accepted dialog with no selected file is treated like a cancel.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.first();
}

}  // namespace quenfar::gui
