// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/application_testing.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <cfenv>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/app_icon.h"
#include "app/display_platform.h"
#include "app/interface_font.h"
#include "app/main_window.h"
#include "app/message_loop.h"
#include "app/messages.h"
#include "app/skin.h"
#include "app/window_opening.h"
#include "core/global_state.h"

namespace velquist {
namespace {

// The exit clean-up routine: at most one, run at most once.
void (*g_cleanup)() = nullptr;
std::function<void()> g_cleanupObserver;

void ReleaseTheGlobalState() { ReleaseGlobalState(TheGlobalState()); }

void RunExitCleanup() {
  if (g_cleanup == nullptr) return;
  void (*routine)() = std::exchange(g_cleanup, nullptr);
  routine();
  if (g_cleanupObserver) g_cleanupObserver();
}

// Round to nearest, every exception masked, x87 intermediates with a 64-bit
// significand: glibc's default environment is exactly that, whatever the
// process inherited or a library changed.
void ResetFloatingPointEnvironment() { std::fesetenv(FE_DFL_ENV); }

// Gives the program's windows its icon, unless they have it already.
void GiveProgramIcon() {
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(VelquistIcon());
}

}  // namespace

void InstallQtChineseTranslation() {
  // One translator per QApplication; it goes with the application object.
  static QPointer<QTranslator> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return;
  }
  QCoreApplication::installTranslator(translator);
  installed = translator;
}

void PreparePlatform() {
  PrepareVisualStyle();
  UseStyleColours();
  InstallQtChineseTranslation();
  // Before any window exists, so that every one is built and laid out with it.
  UseInterfaceFont();
}

bool OpenMainWindow() {
  return OpenWindow(
      WindowDefinition::MainWindow, Opening::Modeless, [] { return new MainWindow; },
      [](QWidget& window) {
        OnMainWindowCreated(static_cast<MainWindow&>(window));
        // Qt sends a window's icon to the X server when it makes
        // the platform window and again right after, some 350 kB
        // each time with every size in it; the first window is
        // therefore made before the program has its icon, which
        // then reaches the X server once, before the window shows.
        window.winId();
        GiveProgramIcon();
      });
}

void testing::SetCleanupObserver(std::function<void()> observer) {
  g_cleanupObserver = std::move(observer);
}

void FatalError() {
  // No handler of the program's windows may run from here on.
  for (QWidget* w : QApplication::topLevelWidgets()) w->setEnabled(false);
  GiveProgramIcon();
  ShowMessage(QString::fromUtf16(kStartupFailureText), kStyleStop, QStringLiteral("错误"));
  g_cleanup = nullptr;
  std::exit(-1);
}

int RunApplication(int argc, char** argv) {
  // The platform. A test brings its own QApplication. Qt sees only the
  // program's name and the platform the program prefers, so that no
  // argument (not even Qt's own "-style" and the like) changes anything.
  // QApplication keeps the arguments it was given for its whole life.
  QByteArray platforms = PreferredPlatforms();
  static char programName[] = "velquist";
  std::vector<char*> qtArgv{argc > 0 && argv[0] != nullptr ? argv[0] : programName};
  if (!platforms.isEmpty()) {
    static char platformOption[] = "-platform";
    qtArgv.insert(qtArgv.end(), {platformOption, platforms.data()});
  }
  qtArgv.push_back(nullptr);
  int qtArgc = static_cast<int>(qtArgv.size()) - 1;
  std::optional<QApplication> ownApplication;
  if (QApplication::instance() == nullptr) ownApplication.emplace(qtArgc, qtArgv.data());
  // The run ends when the last of the program's windows has closed: closing
  // the main window while the formula window is open leaves the program
  // running.
  QApplication::setQuitOnLastWindowClosed(true);
  PreparePlatform();

  // The calculations' own state, released exactly once at the end.
  ResetFloatingPointEnvironment();
  InitGlobalState(TheGlobalState());
  g_cleanup = &ReleaseTheGlobalState;

  if (!OpenMainWindow()) FatalError();
  const int code = RunMessageLoop(LoopMode::Main);

  // Every window is closed by now, so no handler can run any more; the
  // windows still waiting for their deferred deletion go before the globals.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  RunExitCleanup();
  return code;
}

}  // namespace velquist
