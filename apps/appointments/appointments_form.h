#pragma once
// The appointments application's form: a calendar lit from every day that
// has an appointment and bound to the current appointment's start, the list
// of the chosen day's appointments, the current appointment's fields, a
// navigator, and a status line.
//
// While no appointment is being edited, picking a day shows that day: its
// list, its first appointment current. While one is being edited (Edit on
// the navigator, or typing in its fields), picking a day moves it there;
// Post writes it, and the calendar looks its months up again so the new day
// lights and an emptied day goes dark.
#include <limits>
#include <string>
#include <vector>

#include "apps/appointments/day_appointments.h"
#include "platform/controls/application.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/controls/list_box.h"
#include "platform/controls/menu.h"
#include "platform/controls/panel.h"
#include "platform/data/data_source.h"
#include "platform/data/table.h"
#include "platform/dbcontrols/db_edit.h"
#include "platform/dbcontrols/db_navigator.h"
#include "platform/dbcontrols/db_text.h"
#include "runtime/data_aware_calendars.h"

namespace appts {

class TAppointmentsForm : public plat::TForm {
 public:
  // The smallest window that shows every field and button whole.
  static constexpr int kMinWidth = 700, kMinHeight = 460;

  // Opens the appointments of `databaseName` (prepared already) on `today`.
  TAppointmentsForm(plat::TComponent* owner, const std::string& databaseName, plat::TDateTime today);
  ~TAppointmentsForm() override;

  // The day whose appointments the list shows.
  plat::TDateTime ShownDay() const { return FShownDay; }
  // Shows a day: its list, its first appointment (or the one with `key`).
  void ShowDay(plat::TDateTime day, const std::string& key = std::string());
  // The list's lines, as shown.
  std::vector<std::string> ListLines() const;
  // The confirmation of a Delete, while it waits for the user's answer.
  bool ConfirmShowing() const { return FConfirm->GetVisible(); }

  Zarcldrr::TDBQFullCalendarLight* Calendar() const { return FCalendar; }
  TDayAppointments* Day() const { return FDay; }
  plat::TListBox* List() const { return FList; }
  plat::TDBNavigator* Navigator() const { return FNavigator; }
  plat::TDBEdit* TitleEdit() const { return FTitle; }
  plat::TDBEdit* StartEdit() const { return FStart; }
  plat::TDBEdit* DurationEdit() const { return FDuration; }
  plat::TDBEdit* PlaceEdit() const { return FPlace; }
  // Shows today (a pending edit is saved first).
  plat::TButton* TodayButton() const { return FToday; }
  plat::TButton* ConfirmYes() const { return FConfirmYes; }
  plat::TButton* ConfirmNo() const { return FConfirmNo; }
  plat::TPanel* Status() const { return FStatus; }
  // The last error a write or a typed value met ("" when none): shown in the
  // status line until a write succeeds, the edit ends or a field takes a value.
  const std::string& ErrorText() const { return FError; }
  // The question a close asks when the pending edit cannot be saved: Retry
  // saves again (and closes once it is saved), Discard drops the edit and
  // closes, Cancel keeps the window and the edit.
  bool CloseQuestionShowing() const { return FQuestion->GetVisible(); }
  std::string CloseQuestionText() const { return FQuestionText->GetCaption(); }
  plat::TButton* QuestionRetry() const { return FQuestionRetry; }
  plat::TButton* QuestionDiscard() const { return FQuestionDiscard; }
  plat::TButton* QuestionCancel() const { return FQuestionCancel; }
  // The calendar's pop-up menu and its items.
  plat::TPopupMenu* CalendarMenu() const { return FMenu; }
  plat::TMenuItem* MenuShow() const { return FMenuShow; }
  plat::TMenuItem* MenuNew() const { return FMenuNew; }
  plat::TMenuItem* MenuMove() const { return FMenuMove; }

  void WndProc(plat::TMessage& m) override;

 private:
  void CalendarChange(plat::TObject* sender);
  void DayStateChange(plat::TObject* sender);
  void DayDataChange(plat::TObject* sender, plat::TField* field);
  void NewRecord(plat::TDataSet* ds);
  void Written(plat::TDataSet* ds);
  void AskDelete(plat::TObject* sender, bool& allow);
  void ListClick(plat::TObject* sender);
  void FillList();
  void SyncList();
  void UpdateCalendarLink();
  void UpdateStatus();
  void AfterWrite();
  void FormClose(plat::TObject* sender, plat::TCloseAction& action);
  // Every error that reaches the application while the form lives.
  void AppException(plat::TObject* sender, const std::exception& error);
  void ShowError(const std::string& text);
  void AskOnClose(const std::string& error);
  // Enter or Escape the focused field left alone; true when taken.
  bool FieldKey(unsigned key);
  void AnswerClose(int answer);
  void MenuPopup(plat::TObject* sender);
  // Shows the day the menu was opened on (a pending edit is posted first).
  void ShowMenuDay();
  void MoveCurrentTo(plat::TDateTime day);

  plat::TTable* FLookUp = nullptr;
  TDayAppointments* FDay = nullptr;
  plat::TDataSource* FDaySource = nullptr;
  // The calendar's own source on the same day: switched off while the day
  // has no appointment, so that browsing an empty day writes nothing.
  plat::TDataSource* FCalendarSource = nullptr;
  plat::TPanel* FCalendarPanel = nullptr;
  Zarcldrr::TDBQFullCalendarLight* FCalendar = nullptr;
  plat::TLabel* FDayLabel = nullptr;
  plat::TListBox* FList = nullptr;
  plat::TDBEdit *FTitle = nullptr, *FStart = nullptr, *FDuration = nullptr, *FPlace = nullptr;
  plat::TDBText* FKey = nullptr;
  plat::TDBNavigator* FNavigator = nullptr;
  plat::TPanel* FConfirm = nullptr;
  plat::TLabel* FConfirmText = nullptr;
  plat::TButton *FConfirmYes = nullptr, *FConfirmNo = nullptr;
  plat::TPanel* FStatus = nullptr;
  plat::TButton* FToday = nullptr;
  plat::TPanel* FQuestion = nullptr;
  plat::TLabel* FQuestionText = nullptr;
  plat::TButton *FQuestionRetry = nullptr, *FQuestionDiscard = nullptr, *FQuestionCancel = nullptr;
  plat::TExceptionEvent FPreviousOnException;
  std::string FError;
  plat::TPopupMenu* FMenu = nullptr;
  plat::TMenuItem *FMenuShow = nullptr, *FMenuNew = nullptr, *FMenuMove = nullptr;
  // The day right-clicked last; not a number for none (30 December 1899,
  // day 0, is a day like any other).
  static constexpr plat::TDateTime kNoDay = std::numeric_limits<double>::quiet_NaN();
  plat::TDateTime FMenuDay = kNoDay;
  std::vector<std::string> FKeys;  // per list line
  plat::TDateTime FShownDay = 0;
  std::string FDatabaseName;
  bool FShowing = false;
  bool FWritePending = false;
  std::string FWrittenKey;
};

}  // namespace appts
