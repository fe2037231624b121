// SPDX-License-Identifier: GPL-3.0-or-later
// The message boxes: how a style word becomes a box, which code each button
// gives, and the seam the other window tests answer boxes through.
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/application.h"
#include "app/messages.h"
#include "app/messages_testing.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "tests/app/ui_test_support.h"

using velquist::ButtonCode;
using velquist::WindowDefinition;
using Button = QMessageBox::StandardButton;

// Registers these types with Qt's meta-type system so that the data-driven tests below can carry
// them in QTest columns and read them back with QFETCH.
Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)
Q_DECLARE_METATYPE(QMessageBox::StandardButtons)
Q_DECLARE_METATYPE(velquist::ButtonCode)
Q_DECLARE_METATYPE(velquist::WindowDefinition)

namespace {

// What a shown box looked like, taken while it is up.
struct SeenBox {
  // The client size of the box, without the frame the window manager adds.
  QSize size;
  // Centre of the frame geometry, so that the frame counts when the box is compared with the
  // screen's centre.
  QPoint centre;
  Qt::WindowFlags flags;
};

// Registers the hook before calling ShowMessage, because the hook reads the box while ShowMessage
// has it up. Escape then dismisses it, which on an OK-only box gives Ok. The result is read only
// after ShowMessage returns.
SeenBox ShowAndLook(const QString& text, const std::optional<QString>& title) {
  // If the hook never runs, every field keeps its default, and the width and centre checks that
  // follow will fail.
  SeenBox seen;
  velquist::testing::WhenModalShown([&](QWidget* modal) {
    seen.size = modal->size();
    seen.centre = modal->frameGeometry().center();
    seen.flags = modal->windowFlags();
    QTest::keyClick(modal, Qt::Key_Escape);
  });
  velquist::ShowMessage(text, velquist::kStyleOk, title);
  return seen;
}

}  // namespace

class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row's number packs three fields: the lowest digit picks the button set, 0x10 to 0x40 pick
  // the icon, and 0x100 or 0x200 pick the second or third button as default. For example, 0x232 is
  // 0x200 + 0x30 + 2, which gives the third of Abort/Retry/Ignore (Ignore) with a warning icon.
  // Values that are out of range fall back to OK, no icon or the first button.
  void styleWordChoosesButtonsIconAndDefault_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QMessageBox::StandardButton>("defaultButton");

    // Declared as the flags type because the column holds StandardButtons; streaming a single
    // StandardButton would not match the column's type.
    const QMessageBox::StandardButtons ok = Button::Ok;
    // clang-format off
    QTest::newRow("0: OK, no icon") << 0 << ok << QMessageBox::NoIcon << Button::Ok;
    QTest::newRow("0x10: stop") << 0x10 << ok << QMessageBox::Critical << Button::Ok;
    QTest::newRow("0x20: question") << 0x20 << ok << QMessageBox::Question << Button::Ok;
    QTest::newRow("0x30: exclamation") << 0x30 << ok << QMessageBox::Warning << Button::Ok;
    QTest::newRow("0x40: information") << 0x40 << ok << QMessageBox::Information << Button::Ok;
    // 0x50 lies beyond the four icons, so it gives no icon at all.
    QTest::newRow("0x50: no such icon") << 0x50 << ok << QMessageBox::NoIcon << Button::Ok;
    QTest::newRow("1: OK/Cancel") << 1 << (Button::Ok | Button::Cancel) << QMessageBox::NoIcon
                                  << Button::Ok;
    QTest::newRow("0x101: second default") << 0x101 << (Button::Ok | Button::Cancel)
                                           << QMessageBox::NoIcon << Button::Cancel;
    QTest::newRow("0x232: third default, exclamation")
        << 0x232 << (Button::Abort | Button::Retry | Button::Ignore) << QMessageBox::Warning
        << Button::Ignore;
    QTest::newRow("0x103: Yes/No/Cancel, No default")
        << 0x103 << (Button::Yes | Button::No | Button::Cancel) << QMessageBox::NoIcon
        << Button::No;
    // 0x200 asks for a third default, but Yes/No has only two buttons, so the first one, Yes,
    // stays the default.
    QTest::newRow("0x224: Yes/No, default beyond the buttons")
        << 0x224 << (Button::Yes | Button::No) << QMessageBox::Question << Button::Yes;
    QTest::newRow("5: Retry/Cancel") << 5 << (Button::Retry | Button::Cancel)
                                     << QMessageBox::NoIcon << Button::Retry;
    QTest::newRow("7: no such button set") << 7 << ok << QMessageBox::NoIcon << Button::Ok;
    // The 0x1000 bit is ignored, leaving 0x40, which gives Information with a plain OK.
    QTest::newRow("0x1040: system-modal bit") << 0x1040 << ok << QMessageBox::Information
                                              << Button::Ok;
    // clang-format on
  }

  void styleWordChoosesButtonsIconAndDefault() {
    QFETCH(int, style);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QMessageBox::StandardButton, defaultButton);

    // The box is only built and never shown, so no modal hook is needed here.
    const auto box = velquist::BuildMessageBox(QStringLiteral("x"), style, std::nullopt);
    QCOMPARE(box->standardButtons(), buttons);
    QCOMPARE(box->icon(), icon);
    // Maps the default QPushButton back to its StandardButton, so the default can be compared by
    // kind.
    QCOMPARE(box->standardButton(box->defaultButton()), defaultButton);
    // Task-modal and without owner, whatever the modality bits say.
    QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    QCOMPARE(box->parentWidget(), nullptr);
  }

  // With no title the box falls back to the default caption; a given title is used exactly as
  // passed.
  void captionIsTheTitleOrTheDefault() {
    QCOMPARE(velquist::BuildMessageBox(QStringLiteral("x"), 0, std::nullopt)->windowTitle(),
             QStringLiteral("信息："));
    QCOMPARE(velquist::BuildMessageBox(QStringLiteral("x"), velquist::kStyleInformation,
                                       QStringLiteral("计算结果"))
                 ->windowTitle(),
             QStringLiteral("计算结果"));
  }

  // Markup and an ampersand must survive unrendered, which holds only because the text format is
  // plain rather than rich or automatic.
  void textIsShownAsItStands() {
    const QString text = QStringLiteral("<b>1 & 2</b>");
    const auto box = velquist::BuildMessageBox(text, 0, std::nullopt);
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), text);
  }

  // The real box, shown and dismissed as a user would.
  void realBoxShowsCaptionIconAndButton_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QMessageBox::Icon>("icon");
    // clang-format off
    QTest::newRow("missing input") << int{velquist::kStyleOk} << QString() << QStringLiteral("信息：")
                                   << QMessageBox::NoIcon;
    QTest::newRow("perimeter note") << int{velquist::kStyleInformation} << QStringLiteral("计算结果")
                                    << QStringLiteral("计算结果") << QMessageBox::Information;
    // clang-format on
  }

  // Goes through ShowMessage with a real modal box. The hook copies what the box shows and then
  // clicks OK, because the hook's locals can be checked only after ShowMessage returns.
  void realBoxShowsCaptionIconAndButton() {
    QFETCH(int, style);
    QFETCH(QString, title);
    QFETCH(QString, caption);
    QFETCH(QMessageBox::Icon, icon);

    QString seenCaption;
    QString seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QList<QAbstractButton*> seenButtons;
    // Starts non-null so that, if the hook never runs, the final nullptr comparison fails instead
    // of passing.
    QWidget* seenParent = reinterpret_cast<QWidget*>(1);
    velquist::testing::WhenModalShown([&](QWidget* modal) {
      // qobject_cast gives null if the modal widget is not a QMessageBox.
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr);
      seenCaption = box->windowTitle();
      seenText = box->text();
      seenIcon = box->icon();
      seenButtons = box->buttons();
      seenParent = box->parentWidget();
      QTest::mouseClick(box->button(Button::Ok), Qt::LeftButton);
    });
    // Only a null QString stands for "no title"; an empty but non-null title would be passed on as
    // given.
    const std::optional<QString> given = title.isNull() ? std::nullopt : std::optional(title);
    const ButtonCode code = velquist::ShowMessage(QStringLiteral("请输入圆的直径"), style, given);

    QCOMPARE(code, ButtonCode::Ok);
    QCOMPARE(seenCaption, caption);
    QCOMPARE(seenText, QStringLiteral("请输入圆的直径"));
    QCOMPARE(seenIcon, icon);
    // Both styles used here carry a single OK button.
    QCOMPARE(seenButtons.size(), 1);
    QCOMPARE(seenParent, nullptr);
  }

  // The box takes the width its contents need, but never less than its
  // caption needs in a title bar; widened or not, it is centred on the screen
  // when it stands above no window.
  void boxIsWideEnoughForItsCaption_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    const QString shortText = QStringLiteral("请输入圆的直径");
    // clang-format off
    QTest::newRow("default caption") << shortText << QString();
    QTest::newRow("note caption") << QStringLiteral("三角形周长等于三条边之和")
                                  << QStringLiteral("计算结果");
    // Sixty wide characters make the text, not the caption, decide the width.
    QTest::newRow("long text, short caption") << QString(60, QChar(u'长')) << QString();
    QTest::newRow("long caption") << shortText << QString(30, QChar(u'题'));
    // Qt itself widens such a box to the width of the screen, and no further.
    QTest::newRow("caption wider than the screen") << shortText << QString(400, QChar(u'题'));
    // clang-format on
  }

  // Compares the box against a plain QMessageBox with the same caption and text. This shows that
  // widening never shrinks Qt's own width and that the caption sets a floor, capped at the
  // screen's available width.
  void boxIsWideEnoughForItsCaption() {
    QFETCH(QString, text);
    QFETCH(QString, title);
    const std::optional<QString> given = title.isNull() ? std::nullopt : std::optional(title);
    // Works out the caption the box will show in the same way ShowMessage does when no title is
    // given.
    const QString caption = given.value_or(velquist::kDefaultMessageCaption);

    // The same box as Qt alone sizes and places it.
    QMessageBox plain;
    plain.setWindowTitle(caption);
    plain.setTextFormat(Qt::PlainText);
    plain.setText(text);
    plain.show();
    // The width is read only once the window is exposed, after Qt has laid it out and sized it for
    // real.
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    const int plainWidth = plain.width();
    // Closed before ShowAndLook so that only the box under test is up when the hook fires.
    plain.close();

    const SeenBox seen = ShowAndLook(text, given);
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    // Measures the caption in the system title font; the window manager's title bar may differ, so
    // it serves only as a loose lower bound.
    const int captionWidth = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont))
                                 .horizontalAdvance(caption);
    // Room for at least an icon and three buttons of 16 pixels beside the caption.
    QVERIFY(seen.size.width() >= std::min(captionWidth + 4 * 16, screenWidth));
    QVERIFY(seen.size.width() <= std::max(plainWidth, screenWidth));
    // This is the exact rule: Qt's width, raised to the caption minimum but never above the
    // screen. A plain width of 300 with a minimum of 500 gives 500; with a 400-character caption
    // the minimum exceeds the screen, so the result is the screen width.
    QCOMPARE(
        seen.size.width(),
        std::max(plainWidth, std::min(velquist::MinimumMessageBoxWidth(caption), screenWidth)));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of Manhattan slack absorb rounding when the box or the screen has an odd size.
    QVERIFY2((seen.centre - screenCentre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centre %1,%2, the screen's %3,%4")
                            .arg(seen.centre.x())
                            .arg(seen.centre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
  }

  // A window manager places a box as it maps it; a resize after that may
  // leave the box where the resize found it (KWin: the screen's corner).
  void boxKeepsItsSizeOnceMapped() {
    // Records each resize of a QMessageBox whose native window is already visible, that is, after
    // the window manager has mapped and placed it.
    class ResizesOnceMapped : public QObject {
     public:
      QList<QSize> seen;

     protected:
      bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Resize && box->windowHandle() != nullptr &&
            box->windowHandle()->isVisible()) {
          seen << static_cast<QResizeEvent*>(event)->size();
        }
        // Returns false so every event still reaches the box unchanged.
        return false;
      }
    } resizes;
    // Installed on the application so that it sees the box that ShowMessage creates internally,
    // which the test cannot reach beforehand.
    qApp->installEventFilter(&resizes);
    ShowAndLook(QStringLiteral("请输入圆的直径"), std::nullopt);
    qApp->removeEventFilter(&resizes);
    // Any recorded size means the box was resized after mapping.
    QCOMPARE(resizes.seen, QList<QSize>());
  }

  void boxFrameHasACloseBoxOnly() {
    const Qt::WindowFlags flags = ShowAndLook(QStringLiteral("x"), std::nullopt).flags;
    // WindowType_Mask isolates the window type from the hint bits, so the remaining hints can be
    // checked one by one.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Only with the customised frame does Qt leave out of the window
    // manager's hints what the flags leave out.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
  }

  // A box stands above the window it was shown for, as a dialog of it (off
  // the taskbar, kept above it); without one it stands on its own.
  void boxStandsAboveItsParent_data() {
    QTest::addColumn<bool>("withParent");
    QTest::newRow("for the main window") << true;
    QTest::newRow("without a window") << false;
  }

  void boxStandsAboveItsParent() {
    QFETCH(bool, withParent);
    QWidget* parent = nullptr;
    if (withParent) {
      // The main window is opened and waited for until active, so the box is placed against a
      // window that is already positioned.
      QVERIFY(velquist::OpenMainWindow());
      parent = velquist::OpenedWindow(WindowDefinition::MainWindow);
      QVERIFY(QTest::qWaitForWindowActive(parent));
    }
    QWidget* seenParent = nullptr;
    QWindow* seenTransientParent = nullptr;
    bool parentEnabled = false;
    QPoint seenCentre;
    velquist::testing::WhenModalShown([&](QWidget* modal) {
      seenCentre = modal->frameGeometry().center();
      seenParent = modal->parentWidget();
      seenTransientParent = modal->windowHandle()->transientParent();
      // Read inside the hook because it must reflect the parent while the box is up; without a
      // parent there is nothing to check, so it counts as enabled.
      parentEnabled = parent == nullptr || parent->isEnabled();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    velquist::ShowMessage(QStringLiteral("请输入圆的直径"), velquist::kStyleOk, std::nullopt,
                          parent);
    QCOMPARE(seenParent, parent);
    // The dialog's native window must be transient for the parent's native window, which keeps it
    // above that window and off the taskbar.
    QCOMPARE(seenTransientParent, parent != nullptr ? parent->windowHandle() : nullptr);
    // Blocked, not disabled: the window keeps its look beneath the box.
    QVERIFY(parentEnabled);
    // Centred on the window it stands above, else on the screen.
    const QPoint centre = parent != nullptr
                              ? parent->frameGeometry().center()
                              : QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY2((seenCentre - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(seenCentre.x()).arg(seenCentre.y())));
    // Closes the main window so the next row and the later tests start with nothing open.
    velquist::testing::CloseEverything();
  }

  // Qt's plain words on every button: no icon beside them and no mnemonic,
  // whatever the platform theme would add.
  void buttonsCarryPlainWords_data() {
    QTest::addColumn<int>("style");
    QTest::newRow("OK") << 0;
    // Styles 3 and 2 give the two three-button sets, so every button word in them is checked.
    QTest::newRow("Yes, No, Cancel") << 3;
    QTest::newRow("Abort, Retry, Ignore") << 2;
  }

  void buttonsCarryPlainWords() {
    QFETCH(int, style);
    const auto box = velquist::BuildMessageBox(QStringLiteral("x"), style, std::nullopt);
    // Shown and exposed so that the buttons are checked as they appear on screen.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    for (QAbstractButton* button : box->buttons()) {
      const QString text = button->text();
      // Rejects an ampersand, which marks a mnemonic, and any parenthesis.
      QVERIFY2(!text.isEmpty() && !text.contains(u'&') && !text.contains(u'('), qPrintable(text));
      QVERIFY2(button->icon().isNull(), qPrintable(text));
    }
  }

  void buttonPressedGivesItsCode_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<QMessageBox::StandardButton>("press");
    QTest::addColumn<ButtonCode>("code");
    QTest::newRow("OK") << 0 << Button::Ok << ButtonCode::Ok;
    QTest::newRow("Cancel") << 1 << Button::Cancel << ButtonCode::Cancel;
    QTest::newRow("Abort") << 2 << Button::Abort << ButtonCode::Abort;
    QTest::newRow("Retry") << 2 << Button::Retry << ButtonCode::Retry;
    QTest::newRow("Ignore") << 2 << Button::Ignore << ButtonCode::Ignore;
    QTest::newRow("Yes") << 3 << Button::Yes << ButtonCode::Yes;
    // Style 4 is Yes/No, so No is pressed in a set where it is not hidden among three buttons.
    QTest::newRow("No") << 4 << Button::No << ButtonCode::No;
  }

  void buttonPressedGivesItsCode() {
    QFETCH(int, style);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(ButtonCode, code);
    // The hook captures the button to press by value. The QVERIFY keeps the click from reaching a
    // null button when the style lacks it.
    velquist::testing::WhenModalShown([press](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box != nullptr && box->button(press) != nullptr);
      QTest::mouseClick(box->button(press), Qt::LeftButton);
    });
    // Title and parent are left at their defaults.
    QCOMPARE(velquist::ShowMessage(QStringLiteral("x"), style), code);
  }

  void escapeOnTheOkBoxGivesOk() {
    velquist::testing::WhenModalShown(
        [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(velquist::ShowMessage(QStringLiteral("x"), velquist::kStyleOk), ButtonCode::Ok);
  }

  void anythingButTheSevenButtonsGivesZero() {
    // Buttons outside the seven give the same code as OK.
    QCOMPARE(velquist::ButtonCodeOf(Button::Close), ButtonCode::Ok);
    QCOMPARE(velquist::ButtonCodeOf(Button::NoButton), ButtonCode::Ok);
  }

  // While a responder is set, ShowMessage hands it the text, caption and style and returns its
  // answer, without showing a box.
  void responderAnswersInsteadOfABox() {
    velquist::testing::ShownMessage seen{};
    velquist::testing::SetMessageResponder([&](const velquist::testing::ShownMessage& m) {
      seen = m;
      // No box may be up meanwhile.
      return QApplication::activeModalWidget() == nullptr ? ButtonCode::Retry : ButtonCode::Ok;
    });
    const ButtonCode code = velquist::ShowMessage(QStringLiteral("暂停"), velquist::kStyleOk);
    // Cleared before the comparisons, which return on failure, so later tests always get real
    // boxes.
    velquist::testing::SetMessageResponder(nullptr);
    QCOMPARE(code, ButtonCode::Retry);
    QCOMPARE(seen.text, QStringLiteral("暂停"));
    // The responder receives the default caption, already resolved, when no title is given.
    QCOMPARE(seen.caption, QStringLiteral("信息："));
    QCOMPARE(seen.style, velquist::kStyleOk);
  }

  void initTestCase() {
    // Each box, and the main window in boxStandsAboveItsParent, closes as the last open window,
    // which must not make the application quit partway through the run.
    QApplication::setQuitOnLastWindowClosed(false);
    velquist::PreparePlatform();
  }
  // Runs after every test function and data row. It fails if a hook left its box up instead of
  // dismissing it.
  void cleanup() { QVERIFY(QApplication::activeModalWidget() == nullptr); }
};

QTEST_MAIN(MessagesTest)
#include "messages_test.moc"
