#pragma once
#include "platform/controls/controls_export.h"
// TApplication: the one object that holds the application's shared state -
// its forms, the screen, the main form and the message loop on the current
// TWindowSystem. Application() gives it.
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/component.h"
#include "platform/controls/hint_window.h"
#include "platform/system/events.h"
#include "platform/winapi/window_system.h"

namespace plat {

class TCustomForm;
class TScreen;

/// The handler of an exception that escaped a message handler: sender and the exception.
using TExceptionEvent = TEvent<TObject*, const std::exception&>;

/// The application: the main form, the message loop (Run(), ProcessMessages(),
/// Terminate()) and the handling of exceptions that escape a message handler
/// (HandleException(), OnException). One per program: Application().
class LC_CONTROLS_API TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates a form owned by the application; the first one becomes MainForm.
  template <class T>
  T* CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    FormCreated(form);
    return form;
  }
  /// The main form: Run() shows it, closing it ends Run() (property MainForm; not owned).
  TCustomForm* GetMainForm() const { return FMainForm; }
  /// Sets MainForm.
  void SetMainForm(TCustomForm* form) { FMainForm = form; }
  /// The screen object (owned by the application).
  TScreen* GetScreen() const { return FScreen.get(); }
  /// The window system the application runs on.
  TWindowSystem& WindowSystem() const { return TWindowSystem::Current(); }

  // Runs the message loop until the queue is empty.
  void ProcessMessages();
  // Handles one message, waiting for one if none is pending.
  void HandleMessage();
  // Shows the main form and loops until Terminate (or until nothing can
  // ever happen any more on a headless screen).
  void Run();
  /// Asks Run() to return once the current message is handled.
  void Terminate();
  /// True once Terminate() was called.
  bool GetTerminated() const { return FTerminated; }

  // For the exception being handled: OnException when assigned, otherwise
  // one line on stderr. The application goes on running.
  void HandleException(TObject* sender);
  /// The same for `error`.
  void HandleException(TObject* sender, std::exception_ptr error);
  /// Fired for an exception that escaped a message handler (event OnException).
  const TExceptionEvent& GetOnException() const { return FOnException; }
  /// Sets OnException.
  void SetOnException(TExceptionEvent e) { FOnException = std::move(e); }
  /// The application's title (property Title).
  const std::string& GetTitle() const { return FTitle; }
  /// Sets Title.
  void SetTitle(const std::string& s) { FTitle = s; }

  // ---- hints
  /// Hints open at all (true by default); false closes an open one.
  ///@{
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool v);
  ///@}
  /// Milliseconds the mouse rests on a control before its hint opens (500).
  ///@{
  int GetHintPause() const { return FHintPause; }
  void SetHintPause(int ms) { FHintPause = ms < 0 ? 0 : ms; }
  ///@}
  /// The pause when moving on from an open hint to the next one (50 ms).
  ///@{
  int GetHintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int ms) { FHintShortPause = ms < 0 ? 0 : ms; }
  ///@}
  /// Milliseconds a hint stays open while the mouse rests (2500); 0 or less:
  /// until the mouse leaves, a click or a key.
  ///@{
  int GetHintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int ms) { FHintHidePause = ms; }
  ///@}
  /// Fired before a hint opens; see TShowHintEvent.
  ///@{
  const TShowHintEvent& GetOnShowHint() const { return FOnShowHint; }
  void SetOnShowHint(TShowHintEvent e) { FOnShowHint = std::move(e); }
  ///@}
  /// Closes an open hint and forgets a pending one.
  void CancelHint();
  /// The hint machinery: the open hint window and the control it is for.
  THintController& Hints() { return *FHints; }

  /// The theme every control paints with: "Classic" (the default), "Light",
  /// "Dark" or "HighContrast". A new application takes the one LC_THEME names.
  std::string GetTheme() const;
  /// Selects a theme by name (any case) and repaints every form; an unknown
  /// name raises EConvertError and changes nothing.
  void SetTheme(const std::string& name);

  /// While held (the calls nest), a form's release (CM_RELEASE, as Close
  /// with caFree sends) is kept back instead of freeing the form. Code that
  /// runs the message loop inside a call of its own (a wait for a database
  /// lock) holds releases, so the objects that call works on outlive it. The
  /// last ResumeReleases posts the kept releases again.
  ///@{
  void HoldReleases() { ++FReleaseHolds; }
  void ResumeReleases();
  ///@}
  /// For a form's CM_RELEASE: true when releases are held and this one was
  /// kept back for later.
  bool KeepRelease(HWND form);

  // Frees every form and starts over on a fresh window system (tests).
  static TApplication& Reset(std::unique_ptr<TBackend> backend = nullptr);
  // The application object, or nullptr while none exists (during its end).
  static TApplication* Instance();

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void FormCreated(TCustomForm* form);
  void InstallExceptionHandler();

  TCustomForm* FMainForm = nullptr;
  std::unique_ptr<TScreen> FScreen;
  bool FTerminated = false;
  TExceptionEvent FOnException;
  std::string FTitle;
  bool FShowHint = true;
  int FHintPause = 500;
  int FHintShortPause = 50;
  int FHintHidePause = 2500;
  TShowHintEvent FOnShowHint;
  std::unique_ptr<THintController> FHints;
  int FReleaseHolds = 0;
  std::vector<HWND> FKeptReleases;
};

// The application object, created on first use.
LC_CONTROLS_API TApplication& Application();

/// Takes "--theme NAME" (or "--theme=NAME") out of argv and makes NAME the
/// theme of this application and of every one the process makes later (as
/// LC_THEME does). False, argv untouched, when there is none; an unknown or
/// missing name raises EConvertError.
LC_CONTROLS_API bool TakeThemeArgument(int& argc, char** argv);

}  // namespace plat
