// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/skin.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <QWidget>

#include "app/skin_style.h"

namespace velquist {

namespace {

// The style the program had before the skin, by name, so that turning the
// skin off (or on again) starts from the system look and not from a skin.
QString SystemStyleName() {
  const QStyle* current = QApplication::style();
  if (const auto* skin = qobject_cast<const SkinStyle*>(current)) {
    return skin->baseStyle()->name();
  }
  return current->name();
}

QStyle* CreateSystemStyle(const QString& name) {
  if (QStyle* style = QStyleFactory::create(name)) return style;
  return QStyleFactory::create(QStringLiteral("Fusion"));
}

void ApplyColours(const QPalette& colours) {
  // Setting the application's palette also drops the palettes a theme gave
  // single classes of control; the tooltips' palette is kept apart.
  QApplication::setPalette(colours);
  QToolTip::setPalette(colours);
}

// A desktop may hand the application its palette again while the program
// runs (KDE does when the user switches colour schemes); the program's own
// colours go back at once. Only the notices sent to the application object
// itself are looked at.
class ColoursKeeper : public QObject {
 public:
  explicit ColoursKeeper(const QPalette& colours) : QObject(qApp), colours_(colours) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange &&
        QApplication::palette() != colours_) {
      // Once the desktop's change has gone round every widget, not from
      // within it.
      QMetaObject::invokeMethod(
          this, [this] { ApplyColours(colours_); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QPalette colours_;
};

// The kinds of control the skin draws.
bool IsSkinnedKind(const QWidget* widget) {
  return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QRadioButton*>(widget) ||
         qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

}  // namespace

QPalette ProgramColours() {
  QPalette colours;
  const auto set = [&colours](QPalette::ColorRole role, QRgb active, QRgb disabled) {
    colours.setColor(QPalette::Active, role, QColor::fromRgba(active));
    colours.setColor(QPalette::Inactive, role, QColor::fromRgba(active));
    colours.setColor(QPalette::Disabled, role, QColor::fromRgba(disabled));
  };
  constexpr QRgb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kFace = 0xFFEFEFEF;
  constexpr QRgb kGreyText = 0xFFBEBEBE, kSelection = 0xFF308CC6, kGreySelection = 0xFF919191;
  // clang-format off
  set(QPalette::Window,          kFace,      kFace);
  set(QPalette::WindowText,      kBlack,     kGreyText);
  set(QPalette::Button,          kFace,      kFace);
  set(QPalette::ButtonText,      kBlack,     kGreyText);
  set(QPalette::Base,            kWhite,     kFace);
  set(QPalette::AlternateBase,   0xFFF7F7F7, 0xFFF7F7F7);
  set(QPalette::Text,            kBlack,     kGreyText);
  set(QPalette::BrightText,      kWhite,     kWhite);
  set(QPalette::PlaceholderText, 0x80000000, 0x80000000);
  set(QPalette::Light,           kWhite,     kWhite);
  set(QPalette::Midlight,        0xFFCACACA, 0xFFCACACA);
  set(QPalette::Mid,             0xFFB8B8B8, 0xFFB8B8B8);
  set(QPalette::Dark,            0xFF9F9F9F, kGreyText);
  set(QPalette::Shadow,          0xFF767676, 0xFFB1B1B1);
  set(QPalette::Highlight,       kSelection, kGreySelection);
  set(QPalette::HighlightedText, kWhite,     kWhite);
  set(QPalette::Link,            0xFF0000FF, 0xFF0000FF);
  set(QPalette::LinkVisited,     0xFFFF00FF, 0xFFFF00FF);
  set(QPalette::ToolTipBase,     0xFFFFFFDC, 0xFFFFFFDC);
  set(QPalette::ToolTipText,     kBlack,     kBlack);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  set(QPalette::Accent,          kSelection, kGreySelection);
#endif
  // clang-format on
  return colours;
}

void PrepareVisualStyle() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (qobject_cast<const SkinStyle*>(QApplication::style()) != nullptr) return;
  QApplication::setStyle(new SkinStyle(0, CreateSystemStyle(SystemStyleName())));
}

void UseStyleColours() {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  static QPointer<ColoursKeeper> keeper;
  const QPalette colours = ProgramColours();
  ApplyColours(colours);
  delete keeper.data();
  keeper = new ColoursKeeper(colours);
}

bool SetVisualStyle(int scheme) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
  const bool on = scheme >= 1 && scheme <= 3;
  auto* style = qobject_cast<SkinStyle*>(QApplication::style());
  if (on && style != nullptr && !style->IsOn()) {
    // The prepared skin: the controls are told that their style changed, as
    // a new style would tell them, but nothing else is, and nothing polished
    // with the system look has to be polished again.
    style->TurnOn(scheme);
    for (QWidget* widget : QApplication::allWidgets()) {
      if (!IsSkinnedKind(widget)) continue;
      if (widget->testAttribute(Qt::WA_WState_Polished)) style->polish(widget);
      QEvent change(QEvent::StyleChange);
      QCoreApplication::sendEvent(widget, &change);
      widget->update();
    }
    return true;
  }
  const bool skinned = style != nullptr && style->IsOn();
  if (!on && !skinned) return false;
  const QString system = SystemStyleName();
  // The application owns the style it is given, and repolishes and redraws
  // every widget of every window with it; later windows take it by default.
  if (on) {
    QApplication::setStyle(new SkinStyle(scheme, CreateSystemStyle(system)));
  } else {
    QApplication::setStyle(CreateSystemStyle(system));
  }
  return on;
}

}  // namespace velquist
