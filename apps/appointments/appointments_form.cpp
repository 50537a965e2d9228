#include "apps/appointments/appointments_form.h"

#include <cmath>
#include <cstdio>

#include "apps/appointments/store.h"
#include "platform/controls/application.h"
#include "platform/data/iso_dates.h"
#include "platform/system/locale.h"
#include "platform/system/sysutils.h"
#include "platform/winapi/winapi.h"

namespace appts {

using namespace plat;
using Zarcldrr::TDBQFullCalendarLight;

namespace {

// Sent to the form after a write: the refresh runs once the dataset
// operation that wrote (a Post inside a move, say) has finished.
constexpr unsigned kAfterWrite = WM_USER + 1;

// Text that does not parse as a date comes back unchanged, so such a start still shows in the
// list. A start at half past nine gives 09:30.
std::string TimeText(const std::string& iso) {
  TDateTime v = 0;
  if (!TryIsoToDateTime(iso, v)) return iso;
  return FormatDateTime("hh:nn", v);
}

}  // namespace

TAppointmentsForm::TAppointmentsForm(TComponent* owner, const std::string& databaseName, TDateTime today)
    : TForm(owner), FDatabaseName(databaseName) {
  SetBounds(0, 0, 830, 500);
  SetCaption("Appointments");

  FLookUp = new TTable(this);
  FLookUp->SetDatabaseName(databaseName);
  FLookUp->SetTableName(kTable);

  FDay = new TDayAppointments(this);
  FDay->SetName("Appointments");  // the name its errors begin with
  FDay->SetDatabaseName(databaseName);
  FDay->SetTableName(kTable);
  FDay->SetDateField(kStartField);
  FDay->SetDay(today);
  FDay->OnNewRecord = TDataSetNotifyEvent(this, &TAppointmentsForm::NewRecord);
  // The fields' rules, set again on every open (each open makes new fields):
  // the names the form shows, a title, a start and a length of a day at most.
  FDay->AfterOpen = [](TDataSet* ds) {
    for (auto [name, label] : {std::pair{"title", "Title"}, {"start", "Start"}, {"duration", "Minutes"},
                               {"place", "Place"}})
      if (TField* f = ds->FindField(name)) f->SetDisplayLabel(label);
    if (TField* f = ds->FindField("title")) f->SetRequired(true);
    if (TField* f = ds->FindField(kStartField)) {
      f->SetRequired(true);
      // The calendar's own date format, with the time of day.
      if (auto* d = dynamic_cast<TDateTimeField*>(f)) d->SetDisplayFormat("ddddd hh:nn");
    }
    if (TField* f = ds->FindField("duration")) {
      f->SetMinValue(1);
      f->SetMaxValue(24 * 60);
    }
  };
  FDay->AfterPost = TDataSetNotifyEvent(this, &TAppointmentsForm::Written);
  FDay->AfterDelete = TDataSetNotifyEvent(this, &TAppointmentsForm::Written);
  // The day's last appointment going leaves no date to show: the calendar
  // lets go of the record first, so it keeps the day instead of an empty date.
  FDay->BeforeDelete = [this](TDataSet*) {
    if (FDay->ViewCount() <= 1) FCalendarSource->SetEnabled(false);
  };
  FDaySource = new TDataSource(this);
  FDaySource->SetDataSet(FDay);
  FDaySource->OnStateChange = TNotifyEvent(this, &TAppointmentsForm::DayStateChange);
  FDaySource->OnDataChange = TDataChangeEvent(this, &TAppointmentsForm::DayDataChange);
  FCalendarSource = new TDataSource(this);
  FCalendarSource->SetEnabled(false);
  FCalendarSource->SetDataSet(FDay);

  FStatus = new TPanel(this);
  FStatus->SetParent(this);
  FStatus->SetAlign(alBottom);
  FStatus->SetHeight(26);
  FStatus->SetBevelOuter(bvLowered);
  FStatus->SetAlignment(taLeftJustify);

  // The window's spare room goes to the calendar and the day's list; the
  // fields and the navigator keep their size by the right and bottom edges.
  // The calendar fills a plain panel that follows the window, so that its
  // font fits the width it is given as well as the height.
  FCalendarPanel = new TPanel(this);
  FCalendarPanel->SetParent(this);
  FCalendarPanel->SetBounds(8, 8, 330, 300);
  FCalendarPanel->SetBevelOuter(bvNone);
  FCalendarPanel->SetAnchors({akLeft, akTop, akRight, akBottom});
  FCalendar = new TDBQFullCalendarLight(this);
  FCalendar->SetParent(FCalendarPanel);
  FCalendar->SetAlign(alClient);
  FCalendar->SetShowToday(true);
  FCalendar->SetLookUpTable(FLookUp);
  FCalendar->SetLookUpField(kStartField);
  FCalendar->SetDataSource(FCalendarSource);
  FCalendar->SetDataField(kStartField);
  FCalendar->SetDate(today);
  FToday = new TButton(this);
  FToday->SetParent(this);
  FToday->SetBounds(8, 316, 90, 26);
  FToday->SetCaption("T&oday");
  FToday->SetAnchors({akLeft, akBottom});
  FToday->SetOnClick([this, today](TObject*) {
    // A pending edit is saved first, as when another day is picked from the menu.
    FDay->CheckBrowseMode();
    ShowDay(today);
  });
  FCalendar->SetOnChange(TNotifyEvent(this, &TAppointmentsForm::CalendarChange));
  // Other users' new, moved and deleted appointments show within a second,
  // without Refresh: the calendar relights, and the day shown is read again
  // unless an appointment is being edited.
  FCalendar->SetNotifyChanges(true);
  FCalendar->OnChangesNoticed = [this](TObject*) {
    // A question waiting for the user's answer keeps its record.
    if (FDay->GetActive() && FDay->GetState() == dsBrowse && !ConfirmShowing()) ShowDay(FShownDay, FDay->CurrentKey());
  };

  const int x = 350, w = 470;
  FDayLabel = new TLabel(this);
  FDayLabel->SetParent(this);
  FDayLabel->SetBounds(x, 8, w, 0);
  FDayLabel->SetAutoSize(false);
  FDayLabel->SetHeight(20);
  FDayLabel->SetAnchors({akTop, akRight});
  FDayLabel->GetFont()->SetStyle(TFontStyles{fsBold});
  FList = new TListBox(this);
  FList->SetParent(this);
  FList->SetBounds(x, 30, w, 170);
  FList->SetAnchors({akTop, akRight, akBottom});
  FList->SetOnClick(TNotifyEvent(this, &TAppointmentsForm::ListClick));
  FDayLabel->SetFocusControl(FList);

  auto edit = [&](const char* caption, const char* field, int y, int width) {
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(x, y + 4, 0, 0);
    label->SetCaption(caption);
    label->SetAnchors({akRight, akBottom});
    auto* e = new TDBEdit(this);
    e->SetParent(this);
    e->SetBounds(x + 80, y, width, 0);
    e->SetAnchors({akRight, akBottom});
    e->SetDataSource(FDaySource);
    e->SetDataField(field);
    label->SetFocusControl(e);
    return e;
  };
  FTitle = edit("&Title", "title", 212, w - 80);
  FStart = edit("&Start", "start", 242, 180);
  FDuration = edit("&Minutes", "duration", 272, 80);
  FPlace = edit("&Place", "place", 302, w - 80);
  auto* keyLabel = new TLabel(this);
  keyLabel->SetParent(this);
  keyLabel->SetBounds(x + 280, 246, 0, 0);
  keyLabel->SetCaption("No.");
  keyLabel->SetAnchors({akRight, akBottom});
  FKey = new TDBText(this);
  FKey->SetParent(this);
  FKey->SetBounds(x + 310, 242, 100, 24);
  FKey->SetAnchors({akRight, akBottom});
  FKey->SetDataSource(FDaySource);
  FKey->SetDataField("id");

  FNavigator = new TDBNavigator(this);
  FNavigator->SetParent(this);
  FNavigator->SetBounds(x, 340, w, 28);
  FNavigator->SetAnchors({akRight, akBottom});
  FNavigator->SetDataSource(FDaySource);
  FNavigator->SetOnConfirmDelete(TConfirmEvent(this, &TAppointmentsForm::AskDelete));
  // Refresh reads what other users wrote: the day and the lit days both.
  FNavigator->SetOnClick([this](TObject*, TNavigateBtn button) {
    if (button != nbRefresh) return;
    FCalendar->Refresh();
    FillList();
    UpdateStatus();
  });

  FConfirm = new TPanel(this);
  FConfirm->SetParent(this);
  FConfirm->SetBounds(x, 378, w, 60);
  FConfirm->SetAnchors({akRight, akBottom});
  FConfirm->SetBevelOuter(bvLowered);
  FConfirm->SetVisible(false);
  FConfirmText = new TLabel(this);
  FConfirmText->SetParent(FConfirm);
  FConfirmText->SetBounds(10, 8, 0, 0);
  FConfirmYes = new TButton(this);
  FConfirmYes->SetParent(FConfirm);
  FConfirmYes->SetBounds(w - 200, 28, 90, 26);
  FConfirmYes->SetCaption("&Delete");
  FConfirmYes->SetOnClick([this](TObject*) {
    FConfirm->SetVisible(false);
    FList->SetFocus();
    FDay->Delete();
  });
  FConfirmNo = new TButton(this);
  FConfirmNo->SetParent(FConfirm);
  FConfirmNo->SetBounds(w - 100, 28, 90, 26);
  FConfirmNo->SetCaption("&Keep");
  FConfirmNo->SetCancel(true);
  FConfirmNo->SetOnClick([this](TObject*) {
    FConfirm->SetVisible(false);
    FList->SetFocus();
  });

  FMenu = new TPopupMenu(this);
  auto item = [&](const char* caption, TNotifyEvent click) {
    auto* it = new TMenuItem(this);
    it->SetCaption(caption);
    it->SetOnClick(std::move(click));
    FMenu->GetItems()->Add(it);
    return it;
  };
  FMenuShow = item("&Show this day", [this](TObject*) { ShowMenuDay(); });
  FMenuNew = item("&New appointment on this day", [this](TObject*) {
    ShowMenuDay();
    if (FDay->GetState() != dsBrowse) return;
    FDay->Insert();
    FTitle->SetFocus();
    FTitle->SelectAll();
  });
  FMenuMove = item("&Move the current appointment here", [this](TObject*) { MoveCurrentTo(FMenuDay); });
  item("-", nullptr);
  item("&Refresh the lit days", [this](TObject*) {
    FCalendar->Refresh();
    UpdateStatus();
  });
  FMenu->SetOnPopup(TNotifyEvent(this, &TAppointmentsForm::MenuPopup));
  FCalendar->SetPopupMenu(FMenu);
  FCalendar->SetOnDateClick([this](TObject*, TDateTime day, TMouseButton button) {
    if (button == mbRight) FMenuDay = std::floor(day);
  });

  // Asked when a close cannot save the pending edit; it stands where the
  // delete question does, which it hides.
  FQuestion = new TPanel(this);
  FQuestion->SetParent(this);
  FQuestion->SetBounds(x, 378, w, 60);
  FQuestion->SetAnchors({akRight, akBottom});
  FQuestion->SetBevelOuter(bvLowered);
  FQuestion->SetVisible(false);
  FQuestionText = new TLabel(this);
  FQuestionText->SetParent(FQuestion);
  FQuestionText->SetBounds(10, 8, 0, 0);
  FQuestionText->SetShowAccelChar(false);
  auto answer = [&](const char* caption, int left, int code) {
    auto* b = new TButton(this);
    b->SetParent(FQuestion);
    b->SetBounds(left, 28, 90, 26);
    b->SetCaption(caption);
    b->SetOnClick([this, code](TObject*) { AnswerClose(code); });
    return b;
  };
  FQuestionRetry = answer("&Retry", w - 300, 0);
  FQuestionDiscard = answer("&Discard", w - 200, 1);
  FQuestionCancel = answer("&Cancel", w - 100, 2);
  FQuestionCancel->SetCancel(true);

  FPreviousOnException = Application().GetOnException();
  Application().SetOnException(TExceptionEvent(this, &TAppointmentsForm::AppException));
  SetOnClose(TCloseEvent(this, &TAppointmentsForm::FormClose));
  // Small enough for a small screen, large enough that every field and
  // button stays in reach and the calendar readable.
  SetConstraints({kMinWidth, kMinHeight, 0, 0});
  SetActiveControl(FList);
  FDay->Open();
  ShowDay(today);
  FCalendar->CreaQuery();
}

TAppointmentsForm::~TAppointmentsForm() {
  Application().SetOnException(std::move(FPreviousOnException));
  FCalendar->SetOnChange(nullptr);
  FDaySource->OnStateChange = nullptr;
  FDaySource->OnDataChange = nullptr;
}

void TAppointmentsForm::WndProc(TMessage& m) {
  if (m.Msg == kAfterWrite) return AfterWrite();
  if (m.Msg == CM_DIALOGKEY && FieldKey(static_cast<unsigned>(m.WParam))) {
    m.Result = 1;
    return;
  }
  TForm::WndProc(m);
}

void TAppointmentsForm::ShowDay(TDateTime day, const std::string& key) {
  day = std::floor(day);
  // The old value is restored rather than false, so a nested call does not lift the guard of the
  // outer one.
  const bool was = FShowing;
  FShowing = true;
  try {
    // Off while the rows and the calendar's date change, so the date set below is not taken as an
    // edit of the current appointment.
    FCalendarSource->SetEnabled(false);
    // SetDay returns at once for the day it already has, so showing the same day again needs
    // Refresh to read the rows.
    if (FDay->GetActive() && day == FDay->GetDay()) FDay->Refresh();
    else FDay->SetDay(day);
    if (!FDay->GetActive()) FDay->Open();
    if (!key.empty()) FDay->Locate(key);
    FShownDay = day;
    // Whole days are compared, so a calendar already on this day at 14:30 keeps its time. The noon
    // value still floors to the same day.
    if (std::floor(FCalendar->GetDate()) != day) FCalendar->SetDate(day + 0.5);
    UpdateCalendarLink();
    FillList();
    UpdateStatus();
  } catch (...) {
    FShowing = was;
    throw;
  }
  FShowing = was;
}

// Handles a change of the calendar's date in one of two ways: while a record is being edited it
// moves that record's day, otherwise it loads the day. Changes made under FShowing are ignored.
void TAppointmentsForm::CalendarChange(TObject*) {
  if (FShowing) return;
  const TDateTime day = std::floor(FCalendar->GetDate());
  const TDataSetState state = FDay->GetState();
  if (state == dsEdit || state == dsInsert) {
    // A day picked in the grid has no time of day: the appointment keeps its own.
    TField* start = FDay->FindField(kStartField);
    const TDateTime now = FCalendar->GetDate();
    // A calendar value equal to its own floor carries no time. With a start of 45000.75 (18:00)
    // and day 45010 picked, the time is 0.75 and the calendar is set to 45010.75. A midnight start
    // needs no correction.
    if (start && !start->IsNull() && now == day) {
      const TDateTime v = start->GetAsDateTime();
      const TDateTime time = v - std::floor(v);
      if (time != 0) {
        // SetDate can call this method again; the flag makes that inner call return at once. It
        // was false on entry, so false is the right value to put back.
        FShowing = true;
        try {
          FCalendar->SetDate(day + time);
        } catch (...) {
          FShowing = false;
          throw;
        }
        FShowing = false;
      }
    }
    UpdateStatus();  // the calendar writes the new day into the record next
    return;
  }
  // A change of time within the shown day loads nothing.
  if (day != FShownDay) ShowDay(day);
}

void TAppointmentsForm::UpdateCalendarLink() {
  const TDataSetState state = FDay->GetState();
  const bool editing = state == dsEdit || state == dsInsert;
  // An empty day keeps the calendar unbound, but an insert on that day binds it, so the new
  // record's day can be picked in the grid.
  FCalendarSource->SetEnabled(FDay->GetActive() && (editing || !FDay->IsEmpty()));
}

void TAppointmentsForm::DayStateChange(TObject*) {
  if (!FShowing) UpdateCalendarLink();
  // The edit ended (saved or dropped): its error is over.
  if (FDay->GetState() == dsBrowse || FDay->GetState() == dsInactive) FError.clear();
  UpdateStatus();
}

void TAppointmentsForm::DayDataChange(TObject*, TField* field) {
  if (field == nullptr && !FShowing) SyncList();
  if (field != nullptr) FError.clear();  // the field took a value: the person mends
  if (field != nullptr || !FShowing) UpdateStatus();
}

void TAppointmentsForm::NewRecord(TDataSet* ds) {
  // After the day's last appointment, on the half hour, from 9:00 to 20:00.
  double start = 9.0 / 24;
  for (int i = 0; i < FDay->ViewCount(); ++i) {
    TDateTime v = 0;
    // Rows whose start cannot be read do not take part in the search for a free time.
    if (!TryIsoToDateTime(FDay->ViewText(i, kStartField), v)) continue;
    int minutes = 60;
    TryStrToInt(FDay->ViewText(i, "duration"), minutes);
    // Takes the latest end, not the end of the last row, since a long early appointment may
    // outlast a later one.
    start = std::max(start, (v - std::floor(v)) + minutes / 1440.0);
  }
  // Rounds up to the half hour in 48ths of a day: an end at 14:55 is 29.83, which becomes 30, or
  // 15:00. The small subtraction keeps an end at exactly 15:00 from slipping to 15:30 through
  // floating-point error. Ends after 20:00, even past midnight, are capped there.
  start = std::min(std::ceil(start * 48 - 1e-9) / 48, 20.0 / 24);
  ds->FieldByName("title")->SetAsString("New appointment");
  ds->FieldByName(kStartField)->SetAsDateTime(FShownDay + start);
  ds->FieldByName("duration")->SetAsInteger(60);
  ds->FieldByName("place")->SetAsString("");
}

void TAppointmentsForm::Written(TDataSet*) {
  FError.clear();
  FWrittenKey = FDay->CurrentKey();
  if (FWritePending) return;
  FWritePending = true;
  if (HandleAllocated()) PostMessage(GetHandle(), kAfterWrite, 0, 0);
  else AfterWrite();
}

void TAppointmentsForm::AfterWrite() {
  if (!FWritePending) return;
  // Cleared before the work, so a write that happens during the refresh can ask for another one.
  FWritePending = false;
  // The user may have gone on to another record (a click on the list posts
  // the edit first): that one stays current. A record still current after
  // its write may lie on another day now: show that day with it.
  std::string key = FDay->GetState() == dsBrowse ? FDay->CurrentKey() : std::string();
  TDateTime day = FShownDay;
  // If 3 May's appointment was moved to 10 May and is still current, 10 May is shown with it
  // selected. If another record became current meanwhile, the keys differ and the shown day stays.
  if (!key.empty() && key == FWrittenKey) {
    if (TField* start = FDay->FindField(kStartField); start && !start->IsNull()) day = std::floor(start->GetAsDateTime());
  }
  // Reached, for example, when the menu's new-appointment item posted an edit and went straight on
  // to Insert. ShowDay would read the rows again and so end that insert.
  if (FDay->GetState() != dsBrowse) {
    // Already editing the next record: leave the view alone but the lit days.
    FCalendar->Refresh();
    FillList();
    return;
  }
  // Days may have gained or lost their last appointment in any month.
  FCalendar->Refresh();
  ShowDay(day, key);
}

void TAppointmentsForm::AskDelete(TObject*, bool& allow) {
  // The answer comes from the user's click on the confirmation, not now.
  allow = false;
  if (FDay->IsEmpty()) return;
  std::string title = FDay->FieldByName("title")->GetAsString();
  std::string at = TimeText(FDay->FieldByName(kStartField)->GetAsString());
  FConfirmText->SetCaption("Delete \u201C" + title + "\u201D at " + at + "?");
  FConfirm->SetVisible(true);
  // Focus starts on Keep, so pressing the focused button leaves the appointment alone.
  FConfirmNo->SetFocus();
}

void TAppointmentsForm::ListClick(TObject*) {
  const int i = FList->GetItemIndex();
  // Line i belongs to FKeys[i]. Locate posts a pending edit before it moves to another row.
  if (i >= 0 && i < static_cast<int>(FKeys.size())) FDay->Locate(FKeys[static_cast<std::size_t>(i)]);
}

void TAppointmentsForm::FillList() {
  // FKeys is rebuilt together with the lines and must stay parallel to them, as ListClick and
  // SyncList translate through it. The texts are stored values, so unsaved typing does not show.
  FKeys.clear();
  TStrings* items = FList->GetItems();
  items->BeginUpdate();
  items->Clear();
  for (int i = 0; i < FDay->ViewCount(); ++i) {
    std::string line = TimeText(FDay->ViewText(i, kStartField)) + "  " + FDay->ViewText(i, "title");
    const std::string place = FDay->ViewText(i, "place");
    if (!place.empty()) line += "  \u00B7 " + place;
    line += "  (" + FDay->ViewText(i, "duration") + " min)";
    items->Add(line);
    FKeys.push_back(FDay->ViewKey(i));
  }
  items->EndUpdate();
  SyncList();
  const int n = FDay->ViewCount();
  FDayLabel->SetCaption(FormatDateTime("dddd, d mmmm yyyy", FShownDay) + ":  " +
                        (n == 0 ? std::string("no appointments") : n == 1 ? std::string("1 appointment")
                                                                          : IntToStr(n) + " appointments"));
}

void TAppointmentsForm::SyncList() {
  const std::string key = FDay->CurrentKey();
  // During an insert CurrentKey is empty and matches no ordinary key, so the index stays -1 and no
  // line is selected.
  int index = -1;
  for (std::size_t i = 0; i < FKeys.size(); ++i)
    if (FKeys[i] == key) index = static_cast<int>(i);
  FList->SetItemIndex(index);
}

std::vector<std::string> TAppointmentsForm::ListLines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < FList->GetItems()->GetCount(); ++i) lines.push_back(FList->GetItems()->Get(i));
  return lines;
}

void TAppointmentsForm::UpdateStatus() {
  std::uint16_t y = 0, m = 0, d = 0;
  DecodeDate(FCalendar->GetDate(), y, m, d);
  const std::string month = FormatSettings().LongMonthNames[m] + " " + IntToStr(y);
  SetCaption("Appointments - " + month);
  int lit = 0;
  for (int i = 0; i < FCalendar->CountDate(); ++i) {
    std::uint16_t ly = 0, lm = 0, ld = 0;
    DecodeDate(FCalendar->GetDateFromList(i), ly, lm, ld);
    lit += ly == y && lm == m;
  }
  std::string text;
  const TDataSetState state = FDay->GetState();
  // An error stays in sight, in its own colour, until it is over.
  FStatus->GetFont()->SetColor(FError.empty() ? GetFont()->GetColor() : clMaroon);
  if (!FError.empty()) {
    text = (state == dsEdit || state == dsInsert ? "Not saved: " : "") + FError;
  } else if (state == dsEdit) {
    text = "Editing \u201C" + FDay->FieldByName("title")->GetAsString() +
           "\u201D: pick a day to move it, Post (\u2713) saves, Cancel (\u2717) undoes";
  } else if (state == dsInsert) {
    text = "New appointment: Post (\u2713) saves it, Cancel (\u2717) drops it";
  } else {
    text = month + ": " + IntToStr(lit) + (lit == 1 ? " day" : " days") + " with appointments   \u00B7   " +
           DisplayName(FDatabaseName);
  }
  FStatus->SetCaption("  " + text);
}

void TAppointmentsForm::MenuPopup(TObject*) {
  // The context key opens the menu on no day in particular: the shown one.
  if (std::isnan(FMenuDay)) FMenuDay = std::floor(FCalendar->GetDate());
  const std::string day = FormatDateTime("d mmm", FMenuDay);
  FMenuShow->SetCaption("&Show " + day);
  FMenuNew->SetCaption("&New appointment on " + day);
  FMenuMove->SetCaption("&Move the current appointment to " + day);
  TField* start = FDay->FindField(kStartField);
  FMenuMove->SetEnabled(FDay->GetActive() && !FDay->IsEmpty() && FDay->GetState() != dsInsert && start &&
                        !start->IsNull() && std::floor(start->GetAsDateTime()) != FMenuDay);
}

void TAppointmentsForm::ShowMenuDay() {
  const TDateTime day = FMenuDay;
  FMenuDay = kNoDay;
  if (std::isnan(day)) return;
  FDay->CheckBrowseMode();
  if (day != FShownDay) ShowDay(day);
}

void TAppointmentsForm::MoveCurrentTo(TDateTime day) {
  FMenuDay = kNoDay;
  if (std::isnan(day) || !FDay->GetActive() || FDay->IsEmpty()) return;
  FDay->Edit();
  TField* start = FDay->FieldByName(kStartField);
  const TDateTime v = start->GetAsDateTime();
  start->SetAsDateTime(std::floor(day) + (v - std::floor(v)));
  FDay->Post();
}

void TAppointmentsForm::FormClose(TObject*, TCloseAction& action) {
  // A pending edit is saved; one the database refuses keeps the window open
  // and asks what to do with it.
  try {
    if (FDay->GetActive()) FDay->CheckBrowseMode();
  } catch (const std::exception& e) {
    action = caNone;
    AskOnClose(e.what());
  } catch (...) {
    action = caNone;
    AskOnClose("the edit could not be saved");
  }
}

bool TAppointmentsForm::FieldKey(unsigned key) {
  // Enter in a field posts the appointment, Escape drops the edit; a
  // question on show takes its own keys.
  if (key != VK_RETURN && key != VK_ESCAPE) return false;
  if (FConfirm->GetVisible() || FQuestion->GetVisible()) return false;
  const TDataSetState state = FDay->GetState();
  if (state != dsEdit && state != dsInsert) return false;
  if (!FTitle->Focused() && !FStart->Focused() && !FDuration->Focused() && !FPlace->Focused()) return false;
  if (key == VK_RETURN) FDay->Post();
  else FDay->Cancel();
  return true;
}

void TAppointmentsForm::AskOnClose(const std::string& shown) {
  const std::string error = HideUserInfo(shown, FDatabaseName);
  std::fprintf(stderr, "appointments: %s\n", error.c_str());
  FError = error;
  UpdateStatus();
  FConfirm->SetVisible(false);
  FQuestionText->SetCaption("Not saved: " + error);
  FQuestion->SetVisible(true);
  FQuestionRetry->SetFocus();
}

void TAppointmentsForm::AnswerClose(int answer) {
  FQuestion->SetVisible(false);
  if (answer == 2) {
    // Back to the edit, as it was.
    if (FTitle->CanFocus()) FTitle->SetFocus();
    return;
  }
  if (answer == 1 && FDay->GetActive()) FDay->Cancel();
  Close();
}

void TAppointmentsForm::AppException(TObject* sender, const std::exception& error) {
  const std::string text = HideUserInfo(error.what(), FDatabaseName);
  std::fprintf(stderr, "appointments: %s\n", text.c_str());
  ShowError(text);
  if (FPreviousOnException.Assigned()) FPreviousOnException(sender, error);
}

void TAppointmentsForm::ShowError(const std::string& text) {
  FError = text;
  UpdateStatus();
}

}  // namespace appts
