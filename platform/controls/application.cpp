#include "platform/controls/application.h"

#include <algorithm>
#include <iostream>

#include "platform/controls/form.h"
#include "platform/controls/screen.h"
#include "platform/winapi/winapi.h"

namespace plat {

namespace {
std::unique_ptr<TApplication>& Slot() {
  static std::unique_ptr<TApplication> app;
  return app;
}
TApplication* gInstance = nullptr;
}  // namespace

TApplication& Application() {
  if (!gInstance) Slot() = std::make_unique<TApplication>();
  return *gInstance;
}

TApplication* TApplication::Instance() { return gInstance; }

TApplication& TApplication::Reset(std::unique_ptr<TBackend> backend) {
  Slot().reset();
  TWindowSystem::Reset(std::move(backend));
  Slot() = std::make_unique<TApplication>();
  return *gInstance;
}

TApplication::TApplication() : TComponent(nullptr), FScreen(std::make_unique<TScreen>(nullptr)) {
  gInstance = this;
  InstallExceptionHandler();
}

TApplication::~TApplication() {
  // Forms go first, while they can still find the screen to leave it.
  DestroyComponents();
  if (gInstance == this) gInstance = nullptr;
}

void TApplication::InstallExceptionHandler() {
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
  if (FReleaseHolds > 0 && --FReleaseHolds > 0) return;
  auto kept = std::move(FKeptReleases);
  FKeptReleases.clear();
  for (HWND h : kept) WindowSystem().PostMessage(h, CM_RELEASE, 0, 0);
}

bool TApplication::KeepRelease(HWND form) {
  if (FReleaseHolds == 0) return false;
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

void TApplication::HandleException(TObject* sender) { HandleException(sender, std::current_exception()); }

void TApplication::HandleException(TObject* sender, std::exception_ptr error) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (FOnException) FOnException(sender, e);
    else std::cerr << "Exception: " << e.what() << std::endl;
  } catch (...) {
    Exception e("unknown exception");
    if (FOnException) FOnException(sender, e);
    else std::cerr << "Exception: " << e.what() << std::endl;
  }
}

}  // namespace plat
