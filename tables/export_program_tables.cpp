// SPDX-License-Identifier: GPL-3.0-or-later
//
//   export_program_tables OUTPUT
//
// Writes the program's own tables to OUTPUT as JSON, read from the program
// itself: the main window is built by the program's own opening code on the
// offscreen platform and walked control by control, as a screen reader finds
// it; the texts come from the program's own constants and boxes. The build
// runs it once; the tests take their expected texts from its output instead
// of typing them again.
//
// Run with --startup-failure, it is the program refusing its main window at
// start-up, and prints the box it would show as one JSON line on stdout; the
// export runs itself that way, since that path ends the process.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaEnum>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/application.h"
#include "app/balloon_tooltip_testing.h"
#include "app/edit_box.h"
#include "app/gbk_codec.h"
#include "app/main_window.h"
#include "app/messages.h"
#include "app/messages_testing.h"
#include "app/secondary_windows.h"
#include "app/window_opening.h"
#include "app/window_opening_testing.h"
#include "core/global_state.h"
#include "core/message_texts.h"

namespace {

using velquist::WindowDefinition;

constexpr char kStartupFailureMode[] = "--startup-failure";

[[noreturn]] void Fail(const QString& why) {
  std::fprintf(stderr, "export_program_tables: %s\n", qPrintable(why));
  std::exit(1);
}

// What AT-SPI calls a role, as Qt's AT-SPI bridge names the roles this
// program's controls have; the tests find controls by these words. Any
// other role stops the export, so that it never writes a guess.
QString AtSpiRole(QAccessible::Role role) {
  switch (role) {
    case QAccessible::Grouping: return QStringLiteral("panel");
    case QAccessible::StaticText: return QStringLiteral("label");
    case QAccessible::EditableText: return QStringLiteral("text");
    case QAccessible::PushButton: return QStringLiteral("push button");
    case QAccessible::RadioButton: return QStringLiteral("radio button");
    case QAccessible::MenuItem: return QStringLiteral("menu item");
    default:
      Fail(
          QStringLiteral("no AT-SPI word known for the accessible role %1")
              .arg(QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(role))));
  }
}

QAccessibleInterface* Accessible(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  if (face == nullptr)
    Fail(QStringLiteral("%1 has no accessible interface").arg(object->objectName()));
  return face;
}

// The name and role a screen reader is given.
void PutAccessible(QJsonObject& out, QAccessibleInterface* face) {
  out[QStringLiteral("accessible_name")] = face->text(QAccessible::Name);
  out[QStringLiteral("role")] = AtSpiRole(face->role());
}

QString RuleName(velquist::EditInputMode mode) {
  switch (mode) {
    case velquist::EditInputMode::ReadOnly: return QStringLiteral("ReadOnly");
    case velquist::EditInputMode::IntegerText: return QStringLiteral("IntegerText");
    case velquist::EditInputMode::DoubleNumber: return QStringLiteral("DoubleNumber");
  }
  Fail(QStringLiteral("an edit box with an unknown input rule"));
}

void WaitUntil(const std::function<bool()>& done, const char* what) {
  // Only bounds a failure: the offscreen platform activates at once.
  QDeadlineTimer deadline(30'000);
  while (!done()) {
    if (deadline.hasExpired()) Fail(QStringLiteral("timed out waiting for %1").arg(what));
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(2);
  }
}

QJsonObject Frames() {
  const std::pair<WindowDefinition, const char*> windows[] = {
      {WindowDefinition::MainWindow, "MainWindow"},
      {WindowDefinition::FormulaWindow, "FormulaWindow"},
      {WindowDefinition::AboutWindow, "AboutWindow"},
  };
  QJsonObject out;
  for (const auto& [definition, name] : windows) {
    const velquist::WindowFrame frame = velquist::FrameOf(definition);
    out[QString::fromLatin1(name)] = QJsonObject{
        {QStringLiteral("title"), frame.title},
        {QStringLiteral("outer_size"),
         QJsonArray{frame.outerSize.width(), frame.outerSize.height()}},
        {QStringLiteral("minimise_box"), frame.flags.testFlag(Qt::WindowMinimizeButtonHint)},
    };
  }
  return out;
}

QString KindOf(const QWidget* control) {
  if (qobject_cast<const velquist::EditBox*>(control) != nullptr) return QStringLiteral("edit box");
  if (qobject_cast<const QRadioButton*>(control) != nullptr) return QStringLiteral("radio button");
  if (qobject_cast<const QPushButton*>(control) != nullptr) return QStringLiteral("push button");
  if (qobject_cast<const QLabel*>(control) != nullptr) return QStringLiteral("label");
  Fail(QStringLiteral("control %1 is a %2, of no known kind")
           .arg(control->objectName(), QString::fromLatin1(control->metaObject()->className())));
}

QList<QGroupBox*> GroupsOf(const velquist::MainWindow& window) {
  const QList<QGroupBox*> groups =
      window.centralWidget()->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly);
  if (groups.isEmpty()) Fail(QStringLiteral("the main window has no group boxes"));
  return groups;
}

// Every control of every group box, in the window's own order.
QList<QWidget*> ControlsOf(const velquist::MainWindow& window) {
  QList<QWidget*> controls;
  for (QGroupBox* group : GroupsOf(window)) {
    controls += group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  }
  return controls;
}

QJsonObject Control(QWidget* control) {
  QJsonObject out;
  out[QStringLiteral("id")] = control->objectName();
  out[QStringLiteral("kind")] = KindOf(control);
  out[QStringLiteral("group")] = control->parentWidget()->objectName();
  PutAccessible(out, Accessible(control));
  out[QStringLiteral("rule")] = QJsonValue::Null;
  out[QStringLiteral("selected")] = QJsonValue::Null;
  if (const auto* edit = qobject_cast<const velquist::EditBox*>(control)) {
    out[QStringLiteral("rule")] = RuleName(edit->mode());
    out[QStringLiteral("text")] = edit->text();
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    out[QStringLiteral("text")] = button->text();
    if (qobject_cast<const QRadioButton*>(control) != nullptr)
      out[QStringLiteral("selected")] = button->isChecked();
  } else {
    out[QStringLiteral("text")] = qobject_cast<const QLabel*>(control)->text();
  }
  return out;
}

QJsonArray Groups(const velquist::MainWindow& window) {
  QJsonArray out;
  for (QGroupBox* group : GroupsOf(window)) {
    QJsonObject entry{{QStringLiteral("id"), group->objectName()},
                      {QStringLiteral("title"), group->title()}};
    PutAccessible(entry, Accessible(group));
    out.append(entry);
  }
  return out;
}

// The order of Tab as the window's own keyboard handling takes it: Tab
// pressed from control to control until the focus comes back. It is a ring
// (Tab on the last goes to the first), written from the control that has the
// focus when the window opens, else from its first control that is a stop.
QJsonArray TabSequence(velquist::MainWindow& window, QWidget* initialFocus) {
  QWidget* start = nullptr;
  const QList<QWidget*> controls = ControlsOf(window);
  for (QWidget* control : controls) {
    if (control->focusPolicy() & Qt::TabFocus) {
      start = control;
      break;
    }
  }
  if (controls.contains(initialFocus)) start = initialFocus;
  if (start == nullptr) Fail(QStringLiteral("no control of the main window takes the focus"));
  start->setFocus(Qt::OtherFocusReason);
  WaitUntil([&] { return window.focusWidget() == start; }, "the focus on the first control");

  QJsonArray out;
  QWidget* focused = start;
  const qsizetype bound = controls.size();
  do {
    out.append(focused->objectName());
    if (out.size() > bound)
      Fail(QStringLiteral("Tab does not come back to %1").arg(start->objectName()));
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(focused, &tab);
    QWidget* next = window.focusWidget();
    if (next == focused || next == nullptr)
      Fail(QStringLiteral("Tab on %1 moves the focus nowhere").arg(focused->objectName()));
    focused = next;
  } while (focused != start);
  return out;
}

QJsonArray Menus(velquist::MainWindow& window) {
  QMenuBar* bar = window.menuBar();
  QAccessibleInterface* barFace = Accessible(bar);
  const QList<QAction*> entries = bar->actions();
  if (barFace->childCount() != entries.size())
    Fail(QStringLiteral("the menu bar shows %1 entries for %2 menus")
             .arg(barFace->childCount())
             .arg(entries.size()));
  QJsonArray out;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    QMenu* menu = entries[i]->menu();
    if (menu == nullptr) Fail(QStringLiteral("a menu bar entry without a menu"));
    QJsonObject entry{{QStringLiteral("id"), menu->objectName()},
                      {QStringLiteral("title"), menu->title()}};
    PutAccessible(entry, barFace->child(static_cast<int>(i)));
    QAccessibleInterface* menuFace = Accessible(menu);
    const QList<QAction*> actions = menu->actions();
    if (menuFace->childCount() != actions.size())
      Fail(QStringLiteral("menu %1 shows %2 items for %3 actions")
               .arg(menu->objectName())
               .arg(menuFace->childCount())
               .arg(actions.size()));
    QJsonArray items;
    for (qsizetype j = 0; j < actions.size(); ++j) {
      QJsonObject item{{QStringLiteral("id"), actions[j]->objectName()},
                       {QStringLiteral("text"), actions[j]->text()}};
      PutAccessible(item, menuFace->child(static_cast<int>(j)));
      items.append(item);
    }
    entry[QStringLiteral("items")] = items;
    out.append(entry);
  }
  return out;
}

// The tips the program attached, found by asking the tooltip window about
// every control.
QJsonArray Tooltips(const velquist::MainWindow& window) {
  if (velquist::testing::TooltipWindow() == nullptr)
    Fail(QStringLiteral("the main window opened without its tooltips"));
  QJsonArray out;
  for (QWidget* control : ControlsOf(window)) {
    const QStringList lines = velquist::testing::TooltipToolLines(control);
    if (lines.isEmpty()) continue;
    out.append(QJsonObject{{QStringLiteral("control"), control->objectName()},
                           {QStringLiteral("lines"), QJsonArray::fromStringList(lines)}});
  }
  return out;
}

QJsonObject MainWindowTables() {
  velquist::InitGlobalState();
  if (!velquist::OpenMainWindow()) Fail(QStringLiteral("the main window did not open"));
  auto* window =
      qobject_cast<velquist::MainWindow*>(velquist::OpenedWindow(WindowDefinition::MainWindow));
  if (window == nullptr) Fail(QStringLiteral("the open main window is no MainWindow"));

  window->activateWindow();
  WaitUntil([&] { return QApplication::activeWindow() == window; }, "the main window to be active");
  QWidget* initialFocus = window->focusWidget();

  QJsonArray controls;
  // Read before the walk of Tab, which moves the focus through every box.
  for (QWidget* control : ControlsOf(*window)) controls.append(Control(control));
  QJsonObject out{
      {QStringLiteral("initial_focus"),
       initialFocus != nullptr ? QJsonValue(initialFocus->objectName()) : QJsonValue::Null},
      {QStringLiteral("groups"), Groups(*window)},
      {QStringLiteral("controls"), controls},
      {QStringLiteral("menus"), Menus(*window)},
      {QStringLiteral("tooltips"), Tooltips(*window)},
  };
  out[QStringLiteral("tab_sequence")] = TabSequence(*window, initialFocus);
  window->close();
  return out;
}

QJsonArray Messages() {
  QJsonArray out;
  for (const velquist::message::NamedText& text : velquist::message::kAllTexts) {
    out.append(QJsonObject{
        {QStringLiteral("name"),
         QString::fromLatin1(text.name.data(), static_cast<qsizetype>(text.name.size()))},
        {QStringLiteral("text"), velquist::FromGbk(text.gbk)},
    });
  }
  return out;
}

// The box as the program builds it for a calculator's message: its caption
// when none is given, and its one button as a screen reader names it.
QJsonObject MessageBox() {
  std::unique_ptr<QMessageBox> box =
      velquist::BuildMessageBox(QStringLiteral("-"), velquist::kStyleOk, std::nullopt);
  const QList<QAbstractButton*> buttons = box->buttons();
  if (buttons.size() != 1) Fail(QStringLiteral("an OK box with %1 buttons").arg(buttons.size()));
  return {
      {QStringLiteral("default_caption"), box->windowTitle()},
      {QStringLiteral("ok_button"), Accessible(buttons.front())->text(QAccessible::Name)},
  };
}

// The start-up failure ends its process, so it runs in a process of its own:
// this program again, in kStartupFailureMode.
QJsonObject StartupError(const QString& self) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(self, {QString::fromLatin1(kStartupFailureMode)});
  if (!child.waitForFinished(60'000)) Fail(QStringLiteral("the start-up failure did not end"));
  const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
  // FatalError ends with exit(-1).
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 255 || lines.size() != 1)
    Fail(QStringLiteral("the start-up failure ended with %1 and said: %2")
             .arg(child.exitCode())
             .arg(QString::fromUtf8(lines.join('\n'))));
  const QJsonDocument box = QJsonDocument::fromJson(lines.front());
  if (!box.isObject()) Fail(QStringLiteral("the start-up failure's box is not readable"));
  return box.object();
}

int RunStartupFailure(char* program) {
  velquist::testing::SetCreationFailure(WindowDefinition::MainWindow, true);
  velquist::testing::SetMessageResponder([](const velquist::testing::ShownMessage& shown) {
    const QJsonObject box{{QStringLiteral("caption"), shown.caption},
                          {QStringLiteral("text"), shown.text}};
    std::puts(QJsonDocument(box).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return velquist::ButtonCode::Ok;
  });
  char* argv[] = {program, nullptr};
  return velquist::RunApplication(1, argv);
}

}  // namespace

int main(int argc, char** argv) {
  // A build has no display, and the tables are the same on every platform.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 2 && std::string_view(argv[1]) == kStartupFailureMode)
    return RunStartupFailure(argv[0]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  // Style, colours, Qt's words (the OK button) and font as the program has
  // them before its first window.
  velquist::PreparePlatform();
  const QString catalogue = QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                                .filePath(QStringLiteral("qtbase_zh_CN.qm"));

  const QJsonObject messageBox = MessageBox();
  QJsonObject tables{
      {QStringLiteral("windows"), Frames()},
      {QStringLiteral("main_window"), MainWindowTables()},
      {QStringLiteral("formula_text"), velquist::kFormulaText},
      {QStringLiteral("about_text"), velquist::kAboutText},
      {QStringLiteral("messages"), Messages()},
      {QStringLiteral("message_box"), messageBox},
      {QStringLiteral("startup_error"), StartupError(QCoreApplication::applicationFilePath())},
      {QStringLiteral("qt"),
       QJsonObject{{QStringLiteral("version"), QString::fromLatin1(qVersion())},
                   {QStringLiteral("chinese_catalogue"), QFileInfo::exists(catalogue)}}},
  };
  // The two captions a calculator's box can have: the default one, and the
  // title the core gives its notes.
  tables[QStringLiteral("captions")] =
      QJsonArray{messageBox[QStringLiteral("default_caption")],
                 velquist::FromGbk(velquist::message::kResultTitle)};

  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly)) Fail(QStringLiteral("cannot write %1").arg(output));
  file.write(QJsonDocument(tables).toJson(QJsonDocument::Indented));
  if (!file.commit()) Fail(QStringLiteral("cannot write %1").arg(output));
  return 0;
}
