// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/messages.h"
#include "app/messages_testing.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <utility>

#include "app/message_loop.h"

namespace velquist {
namespace {

using testing::MessageResponder;
using testing::ShownMessage;

using Button = QMessageBox::StandardButton;

MessageResponder& Responder() {
  static MessageResponder responder;
  return responder;
}

// The buttons of each Windows button set, in the order the box shows them;
// the default-button bits count along this order.
QList<Button> ButtonsOf(std::int32_t style) {
  switch (style & 0xF) {
    case 1: return {Button::Ok, Button::Cancel};
    case 2: return {Button::Abort, Button::Retry, Button::Ignore};
    case 3: return {Button::Yes, Button::No, Button::Cancel};
    case 4: return {Button::Yes, Button::No};
    case 5: return {Button::Retry, Button::Cancel};
    default: return {Button::Ok};
  }
}

QMessageBox::Icon IconOf(std::int32_t style) {
  switch (style & 0xF0) {
    case 0x10: return QMessageBox::Critical;
    case 0x20: return QMessageBox::Question;
    case 0x30: return QMessageBox::Warning;
    case 0x40: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Beside the caption a title bar holds the window's icon and up to three
// buttons (minimise, maximise, close), each of them about 24 pixels wide in
// the window managers' usual themes, and the padding between them.
constexpr int kTitleBarButtonsRoom = 4 * 24 + 32;

QMargins FrameMargins(const QWidget* window) {
  const QRect outer = window->frameGeometry();
  const QRect client = window->geometry();
  return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
          outer.bottom() - client.bottom()};
}

// QMessageBox fixes its size to its layout's whenever it is shown or its
// layout, font or style changes, leaving only about 50 pixels beside the
// caption. The caption's room is made part of the layout, so that the box
// keeps one size through all of those: were the room given back after each,
// the box would shrink and grow again after it is mapped (polishing its
// buttons alone asks for a new layout then), while the window manager is
// still placing it, and KWin leaves it at the screen's corner.
class CaptionFittingMessageBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  // Placed once its size is known, while it is still unmapped, so that the
  // window manager gets the place with the window itself: centred on the
  // window it stands above, frame included (taken to be the same as that
  // window's), else on the screen. Qt's own placement may be skipped by a
  // platform theme that leaves dialogs to the window manager (KDE's), and
  // then the box is mapped with whatever place a resize left in its hints,
  // the screen's corner as often as not.
  void showEvent(QShowEvent* event) override {
    FitCaption();
    QMessageBox::showEvent(event);
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QRect area;
    QMargins frame = FrameMargins(this);
    const bool frameKnown = !frame.isNull();
    if (owner != nullptr && owner->isVisible()) {
      area = owner->frameGeometry();
      if (!frameKnown) frame = FrameMargins(owner);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    const QSize outer = size().grownBy(frame);
    const QPoint corner(area.x() + (area.width() - outer.width()) / 2,
                        area.y() + (area.height() - outer.height()) / 2);
    // move() takes the frame's corner once the frame is known, the client
    // area's before.
    move(frameKnown ? corner : corner + QPoint(frame.left(), frame.top()));
  }

  bool event(QEvent* event) override {
    const bool handled = QMessageBox::event(event);
    switch (event->type()) {
      case QEvent::LayoutRequest:
      case QEvent::FontChange:
      case QEvent::StyleChange:
      case QEvent::WindowTitleChange: FitCaption(); break;
      default: break;
    }
    return handled;
  }

 private:
  void FitCaption() {
    int least = MinimumMessageBoxWidth(windowTitle());
    // A caption wider than the screen is cut by the title bar anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      least = std::min(least, screen->availableGeometry().width());
    }
    // The buttons' row spans the box, and its room is kept when QMessageBox
    // lays itself out anew.
    if (auto* buttons = findChild<QDialogButtonBox*>()) {
      const QMargins margins = layout() != nullptr ? layout()->contentsMargins() : QMargins();
      buttons->setMinimumWidth(std::max(0, least - margins.left() - margins.right()));
    }
    if (width() < least) setFixedWidth(least);
  }
};

}  // namespace

int MinimumMessageBoxWidth(const QString& caption) {
  // The title font's points taken at 96 dpi, as the rest of the layout is:
  // with Qt's scaling off on a 144-dpi screen a point is 2 pixels, and the
  // box would grow where nothing else of the program does.
  QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  if (title.pointSizeF() > 0) title.setPixelSize(qRound(title.pointSizeF() * 96 / 72));
  const QFontMetrics metrics(title);
  return metrics.horizontalAdvance(caption) + kTitleBarButtonsRoom;
}

QString PlainButtonText(QMessageBox::StandardButton button) {
  // Qt's own source texts, from the context its platform themes translate
  // them in; a theme (GNOME's, KDE's) would give its own words and mnemonics.
  const char* source = nullptr;
  switch (button) {
    case Button::Ok: source = "OK"; break;
    case Button::Cancel: source = "Cancel"; break;
    case Button::Abort: source = "Abort"; break;
    case Button::Retry: source = "Retry"; break;
    case Button::Ignore: source = "Ignore"; break;
    case Button::Yes: source = "&Yes"; break;
    case Button::No: source = "&No"; break;
    default: return {};
  }
  QString text = QCoreApplication::translate("QPlatformTheme", source);
  // "是(&Y)" and "&Yes" alike lose their mnemonic.
  static const QRegularExpression kMnemonic(QStringLiteral("\\(&.\\)|&(?=.)"));
  return text.remove(kMnemonic);
}

std::unique_ptr<QMessageBox> BuildMessageBox(const QString& text, std::int32_t style,
                                             const std::optional<QString>& title, QWidget* parent) {
  std::unique_ptr<QMessageBox> box = std::make_unique<CaptionFittingMessageBox>(parent);
  box->setWindowTitle(title.value_or(kDefaultMessageCaption));
  // The calculators' texts are plain; "<" must never turn into markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(text);
  box->setIcon(IconOf(style));

  const QList<Button> buttons = ButtonsOf(style);
  QMessageBox::StandardButtons set;
  for (Button b : buttons) set |= b;
  box->setStandardButtons(set);
  const qsizetype chosen = (style >> 8) & 0xF;
  box->setDefaultButton(buttons.value(chosen, buttons.front()));
  for (QAbstractButton* button : box->buttons()) {
    button->setText(PlainButtonText(box->standardButton(button)));
    button->setIcon(QIcon());
  }

  // Task-modal: every window of the program takes no input while it is up.
  box->setWindowModality(Qt::ApplicationModal);
  // A caption with a close box only, as on the system's own box: without the
  // minimise and maximise hints Qt leaves both out of the Motif functions and
  // decorations it gives an X11 window manager. Set after the modality, which
  // drops the customising hint of a message box.
  box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  return box;
}

ButtonCode ButtonCodeOf(QMessageBox::StandardButton button) {
  switch (button) {
    case Button::Ok: return ButtonCode::Ok;
    case Button::Cancel: return ButtonCode::Cancel;
    case Button::Abort: return ButtonCode::Abort;
    case Button::Retry: return ButtonCode::Retry;
    case Button::Ignore: return ButtonCode::Ignore;
    case Button::Yes: return ButtonCode::Yes;
    case Button::No: return ButtonCode::No;
    default: return ButtonCode::Ok;
  }
}

ButtonCode ShowMessage(const QString& text, std::int32_t style, const std::optional<QString>& title,
                       QWidget* parent) {
  if (const MessageResponder& responder = Responder()) {
    return responder(ShownMessage{text, title.value_or(kDefaultMessageCaption), style});
  }
  std::unique_ptr<QMessageBox> box = BuildMessageBox(text, style, title, parent);
  RunMessageLoop(LoopMode::Modal, box.get());
  // A box closed by Esc or its close box reports its escape button.
  return ButtonCodeOf(box->standardButton(box->clickedButton()));
}

void testing::SetMessageResponder(MessageResponder responder) {
  Responder() = std::move(responder);
}

}  // namespace velquist
