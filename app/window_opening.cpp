// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_opening.h"
#include "app/window_opening_testing.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWindow>

#include <array>
#include <cstddef>

#include "app/message_loop.h"

namespace velquist {
namespace {

// Every frame has a caption with the system menu and a close box; the
// minimise box is the definition's, a maximise box never.
constexpr Qt::WindowFlags kCaption = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QString ObjectNameOf(WindowDefinition definition) {
  switch (definition) {
    case WindowDefinition::MainWindow: return QStringLiteral("MainWindow");
    case WindowDefinition::FormulaWindow: return QStringLiteral("FormulaWindow");
    case WindowDefinition::AboutWindow: return QStringLiteral("AboutWindow");
  }
  return {};
}

// Keeps a window's outer size at its definition's, frame included. A window
// manager's frame is known only once the window is shown (and may arrive
// later still), so the client size follows whenever the window is shown or
// moved. A frame so thick that the client would no longer hold what the
// window's layout needs (its minimum size) adds to the outer size instead of
// cutting into the layout. Without a window manager (Xvfb, offscreen) there
// is no frame: the client is the whole outer size.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget* window, QSize outerSize, QSize layoutNeeds)
      : QObject(window), outer_(outerSize), least_(layoutNeeds) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
      auto* window = static_cast<QWidget*>(watched);
      const QSize margins = window->frameGeometry().size() - window->size();
      const QSize client = (outer_ - margins).expandedTo(least_);
      if (client != window->size()) window->setFixedSize(client);
    }
    return false;
  }

 private:
  QSize outer_;
  QSize least_;
};

std::array<bool, 3> g_creationFails{};

bool CreationFails(WindowDefinition definition) {
  return g_creationFails[static_cast<std::size_t>(definition)];
}

void BringForward(QWidget* window) {
  if (window->isMinimized()) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
  }
  window->raise();
  // Asked of the platform window itself: on Wayland, where a client cannot
  // raise itself, this is the xdg-activation request; the compositor may
  // still refuse it.
  if (QWindow* handle = window->windowHandle()) handle->requestActivate();
}

}  // namespace

WindowFrame FrameOf(WindowDefinition window) {
  switch (window) {
    case WindowDefinition::MainWindow:
      return {QStringLiteral("Velquist（双击窗口空白处查看运算公式）"), QSize(721, 590),
              Qt::Window | kCaption | Qt::WindowMinimizeButtonHint};
    case WindowDefinition::FormulaWindow:
      return {QStringLiteral("运算公式"), QSize(414, 440),
              Qt::Window | kCaption | Qt::WindowMinimizeButtonHint};
    case WindowDefinition::AboutWindow:
      return {QStringLiteral("关于"), QSize(210, 180), Qt::Dialog | kCaption};
  }
  return {};
}

QPoint CentredPosition(QSize screenSize, QSize outerSize) {
  // C++ integer division truncates toward zero, as the placement rule wants.
  return {(screenSize.width() - outerSize.width()) / 2,
          (screenSize.height() - outerSize.height()) / 2};
}

QWidget* OpenedWindow(WindowDefinition definition) {
  const QString name = ObjectNameOf(definition);
  // A closed window waits hidden for its deferred deletion; it is not open.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

void testing::SetCreationFailure(WindowDefinition definition, bool fail) {
  g_creationFails[static_cast<std::size_t>(definition)] = fail;
}

bool OpenWindow(WindowDefinition definition, Opening opening, const WindowMaker& make,
                const CreationHandler& onCreated) {
  if (QWidget* open = OpenedWindow(definition)) {
    BringForward(open);
    return true;
  }
  QWidget* window = make && !CreationFails(definition) ? make() : nullptr;
  if (window == nullptr) return false;

  const WindowFrame frame = FrameOf(definition);
  window->setObjectName(ObjectNameOf(definition));
  window->setWindowFlags(frame.flags);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(frame.title);
  const QSize layoutNeeds = window->minimumSizeHint().expandedTo(window->minimumSize());
  window->setFixedSize(frame.outerSize);
  new OuterSizeKeeper(window, frame.outerSize, layoutNeeds);
  const QScreen* screen = QGuiApplication::primaryScreen();
  window->move(
      CentredPosition(screen != nullptr ? screen->geometry().size() : QSize(), frame.outerSize));

  if (onCreated) onCreated(*window);

  if (opening == Opening::Modal) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      RunMessageLoop(LoopMode::Modal, dialog);
      return true;
    }
  }
  window->show();
  window->activateWindow();
  return true;
}

}  // namespace velquist
