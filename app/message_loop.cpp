// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/message_loop.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace velquist {

int RunMessageLoop(LoopMode mode, QDialog* dialog) {
  if (mode == LoopMode::Main) return QApplication::exec();
  if (dialog == nullptr) return QDialog::Rejected;
  const QPointer<QWidget> owner =
      dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
  dialog->setWindowModality(Qt::ApplicationModal);
  const int result = dialog->exec();
  // The window the dialog stood above takes the keyboard back, with the
  // control that had the focus. A window manager does so by itself; on a
  // display without one nothing would, and the keys would go nowhere.
  if (owner && owner->isVisible() && !owner->isActiveWindow()) owner->activateWindow();
  return result;
}

}  // namespace velquist
