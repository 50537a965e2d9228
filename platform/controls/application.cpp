/*
 * Keeps the application object and runs its message loop, from the first call of Application() to
 * the end of Run(). Messages are taken from the current window system, and an exception that
 * escapes one ends in HandleException(), so the loop goes on. The instance pointer is shared by
 * all of this: the constructor sets it and the destructor clears it. Theme changes pass from the
 * forms down through their controls, and form releases held back during nested loops are posted
 * again when the last hold ends.
 */
#include "platform/controls/application.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/graphics/theme.h"
#include "platform/system/exceptions.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {
std::unique_ptr<TApplication>& Slot() {
  static std::unique_ptr<TApplication> app;
  return app;
}
// Kept apart from Slot() because the constructor sets it before the slot is filled, and the
// destructor still needs it while the forms are going.
TApplication* gInstance = nullptr;
}  // namespace

TApplication& Application() {
  if (!gInstance) Slot() = std::make_unique<TApplication>();
  return *gInstance;
}

TApplication* TApplication::Instance() { return gInstance; }

TApplication& TApplication::Reset(std::unique_ptr<TBackend> backend) {
  // The order matters: the old application goes while its window system still exists, and the new
  // one is made last because its constructor installs a handler on the new window system.
  Slot().reset();
  TWindowSystem::Reset(std::move(backend));
  Slot() = std::make_unique<TApplication>();
  return *gInstance;
}

TApplication::TApplication() : TComponent(nullptr), FScreen(std::make_unique<TScreen>(nullptr)) {
  // Set first, so that code reached from here finds this object instead of making a second one.
  gInstance = this;
  InstallExceptionHandler();
  // Every application starts in Classic unless LC_THEME asks for another
  // (a quick look at a program in another theme without changing it).
  TThemeKind kind = thClassic;
  // An unset or empty variable keeps Classic without a message.
  if (const char* env = std::getenv("LC_THEME"); env && *env && !ThemeKindFromName(env, kind)) {
    std::cerr << "LC_THEME: unknown theme \"" << env << "\"; using Classic" << std::endl;
    kind = thClassic;
  }
  SetCurrentTheme(kind);
}

std::string TApplication::GetTheme() const { return CurrentTheme().Name(); }

namespace {
// Tells the control before its children. Controls that are not a TWinControl end the recursion.
void ThemeChanged(TControl* control) {
  control->Perform(CM_SYSCOLORCHANGE);
  control->Invalidate();
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < w->GetControlCount(); ++i) ThemeChanged(w->GetControl(i));
}
}  // namespace

bool TakeThemeArgument(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a != "--theme" && a.rfind("--theme=", 0) != 0) continue;
    if (a == "--theme" && i + 1 >= argc) throw EConvertError("--theme needs a name: " + [] {
      std::string names;
      for (const std::string& n : ThemeNames()) names += (names.empty() ? "" : ", ") + n;
      return names;
    }());
    // "--theme=" has 8 characters, so "--theme=Dark" gives "Dark".
    const std::string name = a == "--theme" ? argv[i + 1] : a.substr(8);
    TThemeKind kind;
    if (!ThemeKindFromName(name, kind)) throw EConvertError("\"" + name + "\" is not a theme");
    const int taken = a == "--theme" ? 2 : 1;
    // The bound includes argv[argc], so the closing null pointer moves too. With argc 4 and two
    // arguments taken at 1, argv[1] gets argv[3], argv[2] gets the null, and argc becomes 2.
    for (int j = i; j + taken <= argc; ++j) argv[j] = argv[j + taken];
    argc -= taken;
    // Applications made later (a fresh screen for a tour) keep the choice.
    setenv("LC_THEME", name.c_str(), 1);
    Application().SetTheme(name);
    return true;
  }
  return false;
}

void TApplication::SetTheme(const std::string& name) {
  TThemeKind kind;
  if (!ThemeKindFromName(name, kind)) throw EConvertError("\"" + name + "\" is not a theme");
  if (kind == CurrentTheme().Kind()) return;
  SetCurrentTheme(kind);
  for (int i = 0; i < FScreen->GetFormCount(); ++i) ThemeChanged(FScreen->GetForm(i));
}

TApplication::~TApplication() {
  // Forms go first, while they can still find the screen to leave it.
  DestroyComponents();
  if (gInstance == this) gInstance = nullptr;
}

void TApplication::InstallExceptionHandler() {
  // The handler captures nothing and looks up the instance when it runs, so it cannot hold on to
  // an application that is gone.
  WindowSystem().SetExceptionHandler([](std::exception_ptr e) {
    if (gInstance) gInstance->HandleException(nullptr, e);
    else std::rethrow_exception(e);
  });
}

void TApplication::FormCreated(TCustomForm* form) {
  if (!FMainForm) FMainForm = form;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainForm) FMainForm = nullptr;
}

void TApplication::ProcessMessages() {
  // Repeated here in case the window system was replaced since construction.
  InstallExceptionHandler();
  TWindowSystem& ws = WindowSystem();
  try {
    ws.ProcessMessages();
  } catch (...) {
    HandleException(this);
  }
  if (ws.QuitPosted()) {
    TMsg msg;
    ws.PeekMessage(msg, true);
    FTerminated = true;
  }
}

void TApplication::ResumeReleases() {
  // Two holds need two calls: the first leaves a count of 1 and returns. The count never drops
  // below 0.
  if (FReleaseHolds > 0 && --FReleaseHolds > 0) return;
  // The list is emptied before posting, so a release kept back again starts a new list.
  auto kept = std::move(FKeptReleases);
  FKeptReleases.clear();
  for (HWND h : kept) WindowSystem().PostMessage(h, CM_RELEASE, 0, 0);
}

bool TApplication::KeepRelease(HWND form) {
  if (FReleaseHolds == 0) return false;
  // A form that asks twice is posted once.
  if (std::find(FKeptReleases.begin(), FKeptReleases.end(), form) == FKeptReleases.end())
    FKeptReleases.push_back(form);
  return true;
}

void TApplication::HandleMessage() {
  InstallExceptionHandler();
  TWindowSystem& ws = WindowSystem();
  TMsg msg;
  try {
    if (ws.GetMessage(msg)) ws.DispatchMessage(msg);
    else FTerminated = true;  // WM_QUIT, or a screen on which nothing can happen any more
  } catch (...) {
    HandleException(this);
  }
}

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

void TApplication::Terminate() { FTerminated = true; }

// Must be called while an exception is being handled; otherwise there is none to pass and nothing
// happens.
void TApplication::HandleException(TObject* sender) { HandleException(sender, std::current_exception()); }

void TApplication::HandleException(TObject* sender, std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (FOnException) FOnException(sender, e);
    else std::cerr << "Exception: " << e.what() << std::endl;
  } catch (...) {
    // Anything not derived from std::exception is wrapped, so OnException has the one argument
    // type to deal with.
    Exception e("unknown exception");
    if (FOnException) FOnException(sender, e);
    else std::cerr << "Exception: " << e.what() << std::endl;
  }
}

}  // namespace plat
