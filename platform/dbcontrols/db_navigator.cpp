/*
 * Draws a strip of buttons that act on the dataset behind a data source and runs the dataset call
 * for the button clicked. No enabled state is stored: the data link reports each change through
 * StateChanged, which only invalidates, and Paint asks ButtonEnabled afresh. ButtonRect is the
 * single source of layout for painting, hit testing and press tracking. A click runs from
 * MouseDown through MouseUp to BtnClick, which calls BeforeAction, the dataset and then OnClick.
 * Handlers may destroy the control, so that path checks a TControlTracker before it touches
 * members again.
 */
#include "platform/dbcontrols/db_navigator.h"

#include <vector>

#include "platform/classes/properties.h"
#include "platform/controls/button.h"
#include "platform/controls/form.h"
#include "platform/controls/label.h"
#include "platform/graphics/theme.h"

namespace plat {

// Turns the link's three kinds of event into a repaint. It keeps a plain pointer back to the
// navigator, which owns it and so outlives it.
class TDBNavigator::TNavDataLink : public TDataLink {
 public:
  explicit TNavDataLink(TDBNavigator* nav) : FNav(nav) {}

 protected:
  void ActiveChanged() override { FNav->StateChanged(); }
  void EditingChanged() override { FNav->StateChanged(); }
  void DataSetChanged() override { FNav->StateChanged(); }

 private:
  TDBNavigator* FNav;
};

namespace {
// Left-to-right order of the buttons, used for layout, hit testing and painting alike.
constexpr TNavigateBtn kAll[] = {nbFirst, nbPrior,  nbNext, nbLast,   nbInsert,
                                 nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
}

TDBNavigator::TDBNavigator(TComponent* owner)
    : TCustomControl(owner), FDataLink(std::make_unique<TNavDataLink>(this)) {
  SetBounds(0, 0, 241, 25);
  SetColor(clBtnFace);
}

// reset() clears the pointer before it destroys the link, so a callback during that teardown meets
// the null checks in GetDataSource, ButtonEnabled and Notification.
TDBNavigator::~TDBNavigator() { FDataLink.reset(); }

const char* TDBNavigator::ButtonHint(TNavigateBtn button) {
  // Indexed by the enum value, so the texts must stay in enum order: nbPost is 7 and gives "Post
  // edit".
  static const char* const hints[] = {"First record", "Prior record", "Next record", "Last record",
                                      "Insert record", "Delete record", "Edit record", "Post edit",
                                      "Cancel edit", "Refresh data"};
  return hints[button];
}

TDataSource* TDBNavigator::GetDataSource() const { return FDataLink ? FDataLink->GetDataSource() : nullptr; }

void TDBNavigator::SetDataSource(TDataSource* v) {
  FDataLink->SetDataSource(v);
  // Asks to be told when the source is freed; Notification then comes back here with nullptr,
  // which is why v may be null.
  if (v) v->FreeNotification(this);
  StateChanged();
}

void TDBNavigator::SetVisibleButtons(TButtonSet v) {
  FVisibleButtons = v;
  Invalidate();
}

void TDBNavigator::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  if (FDataLink && operation == opRemove && component == GetDataSource()) SetDataSource(nullptr);
}

void TDBNavigator::StateChanged() { Invalidate(); }

bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const {
  if (!GetEnabled() || !FDataLink || !FDataLink->GetActive()) return false;
  TDataSet* ds = FDataLink->GetDataSet();
  if (!ds) return false;
  // Inserting counts as editing. In dsInsert, Post and Cancel are enabled and Delete, Edit and
  // Refresh are not, while Insert depends on canModify alone.
  const bool editing = ds->GetState() == dsEdit || ds->GetState() == dsInsert;
  const bool canModify = ds->CanModify() && !FDataLink->GetReadOnly();
  switch (button) {
    case nbFirst:
    case nbPrior: return !ds->Bof() && !ds->IsEmpty();
    case nbNext:
    case nbLast: return !ds->Eof() && !ds->IsEmpty();
    case nbInsert: return canModify;
    case nbDelete: return canModify && !ds->IsEmpty() && !editing;
    case nbEdit: return canModify && !ds->IsEmpty() && !editing;
    case nbPost:
    case nbCancel: return editing;
    case nbRefresh: return !editing;
  }
  return false;
}

TRect TDBNavigator::ButtonRect(TNavigateBtn button) const {
  // Leaving early for a hidden button also guarantees that count is at least 1 at the division
  // below.
  if (!FVisibleButtons.Contains(button)) return {};
  int count = 0, index = -1;
  for (TNavigateBtn b : kAll)
    if (FVisibleButtons.Contains(b)) {
      if (b == button) index = count;
      ++count;
    }
  TRect r = GetClientRect();
  // The spare pixels go to the first buttons, one each.
  int w = r.Width() / count, spare = r.Width() % count;
  // Each button to the left that took a spare pixel shifts this one by one. With width 241 and ten
  // buttons, w is 24 and spare is 1: the first spans 0 to 25, the second 25 to 49 and the last 217
  // to 241.
  int left = index * w + std::min(index, spare);
  return {left, 0, left + w + (index < spare ? 1 : 0), r.Height()};
}

// Leaves `button` untouched when it returns false, so callers must test the result before reading
// it.
bool TDBNavigator::ButtonAt(int x, int y, TNavigateBtn& button) const {
  for (TNavigateBtn b : kAll)
    if (ButtonRect(b).Contains({x, y})) {
      button = b;
      return true;
    }
  return false;
}

void TDBNavigator::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TNavigateBtn b;
  // The order of the tests matters: b has no value until ButtonAt has returned true.
  if (button == mbLeft && ButtonAt(x, y, b) && ButtonEnabled(b)) {
    FHeld = true;
    FHeldButton = b;
    FHeldInside = true;
    Invalidate();
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

void TDBNavigator::MouseMove(TShiftState shift, int x, int y) {
  if (FHeld) {
    bool inside = ButtonRect(FHeldButton).Contains({x, y});
    // Repaints only when the pointer crosses the button's edge, not on every move.
    if (inside != FHeldInside) {
      FHeldInside = inside;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(shift, x, y);
}

void TDBNavigator::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControlTracker alive(this);
  TCustomControl::MouseUp(button, shift, x, y);
  // The base call above can run code that destroys the navigator, so the tracker is tested before
  // FHeld is read.
  if (alive.Deleted() || button != mbLeft || !FHeld) return;
  // Cleared before the action runs, so a modal question or an exception in BtnClick does not leave
  // the button held.
  FHeld = false;
  Invalidate();
  // Position and enabled state are both tested again, since the dataset may have changed between
  // press and release.
  if (ButtonRect(FHeldButton).Contains({x, y}) && ButtonEnabled(FHeldButton)) BtnClick(FHeldButton);
}

bool TDBNavigator::AskDelete() {
  if (!FConfirmDelete) return true;
  if (FOnConfirmDelete.Assigned()) {
    // Starts as true, so a handler that leaves the flag alone lets the delete go ahead.
    bool allow = true;
    FOnConfirmDelete(this, allow);
    return allow;
  }
  TForm dialog(nullptr);
  dialog.SetCaption("Confirm");
  dialog.SetBounds(0, 0, 260, 110);
  auto* text = new TLabel(&dialog);
  text->SetParent(&dialog);
  text->SetBounds(16, 16, 0, 0);
  text->SetCaption("Delete record?");
  auto* yes = new TButton(&dialog);
  yes->SetParent(&dialog);
  yes->SetBounds(40, 60, 80, 26);
  yes->SetCaption("&Yes");
  yes->SetModalResult(mrYes);
  auto* no = new TButton(&dialog);
  no->SetParent(&dialog);
  no->SetBounds(140, 60, 80, 26);
  no->SetCaption("&No");
  no->SetModalResult(mrNo);
  // No is the default button, the cancel button and the first focus, so a stray Enter or Escape
  // keeps the record.
  no->SetDefault(true);
  no->SetCancel(true);
  dialog.SetActiveControl(no);
  // Any result other than mrYes counts as a refusal.
  return ShowModal(&dialog) == mrYes;
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
  TDataSet* ds = FDataLink ? FDataLink->GetDataSet() : nullptr;
  if (!ds) return;
  TControlTracker alive(this);
  if (FBeforeAction.Assigned()) FBeforeAction(this, button);
  if (alive.Deleted()) return;
  switch (button) {
    case nbFirst: ds->First(); break;
    case nbPrior: ds->Prior(); break;
    case nbNext: ds->Next(); break;
    case nbLast: ds->Last(); break;
    case nbInsert: ds->Insert(); break;
    case nbDelete:
      // A refused delete skips OnClick as well, although BeforeAction has already fired.
      if (!AskDelete()) return;
      if (alive.Deleted()) return;
      ds->Delete();
      break;
    case nbEdit: ds->Edit(); break;
    case nbPost: ds->Post(); break;
    case nbCancel: ds->Cancel(); break;
    case nbRefresh:
      // BtnClick can be called while the button is disabled, so a pending edit has to be settled
      // before the records are read again.
      ds->CheckBrowseMode();
      // A cross-cast: IRefreshable is unrelated to TDataSet, and only the concrete dataset class
      // may implement it.
      if (auto* r = dynamic_cast<IRefreshable*>(ds)) {
        r->Refresh();
      } else {
        // Read again in place: the record stays current with what the
        // database holds now, other users' changes included.
        ds->Refresh();
      }
      break;
  }
  if (alive.Deleted()) return;
  StateChanged();
  if (FOnClick.Assigned()) FOnClick(this, button);
}

void TDBNavigator::DrawGlyph(TNavigateBtn button, const TRect& r, bool enabled) {
  TTheme& theme = CurrentTheme();
  TThemeGlyph glyph = tgNext;
  switch (button) {
    case nbFirst: glyph = tgFirst; break;
    case nbPrior: glyph = tgPrevious; break;
    case nbNext: glyph = tgNext; break;
    case nbLast: glyph = tgLast; break;
    case nbInsert: glyph = tgPlus; break;
    case nbDelete: glyph = tgMinus; break;
    case nbEdit: glyph = tgPencil; break;
    case nbPost: glyph = tgCheck; break;
    case nbCancel: glyph = tgCross; break;
    case nbRefresh: glyph = tgRefresh; break;
  }
  const TColor ink = theme.Role(enabled ? crButtonText : crDisabled);
  TCanvas* c = GetCanvas();
  if (theme.IsClassic() && (glyph == tgPrevious || glyph == tgNext || glyph == tgCheck)) {
    // The navigator's own classic shapes for these three (the theme's
    // classic ones belong to the calendar's arrows and the menus).
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(ink);
    c->GetPen()->SetColor(ink);
    const int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    if (glyph == tgPrevious) {
      // A triangle pointing left. With the centre at 12, 12 its corners are (14, 8), (14, 16) and
      // (10, 12); the next arrow mirrors it.
      c->Polygon({{cx - 2 + 4, cy - 4}, {cx - 2 + 4, cy + 4}, {cx - 2, cy}});
    } else if (glyph == tgNext) {
      c->Polygon({{cx + 2 - 4, cy - 4}, {cx + 2 - 4, cy + 4}, {cx + 2, cy}});
    } else {
      c->GetPen()->SetWidth(2);
      c->MoveTo(cx - 5, cy);
      c->LineTo(cx - 1, cy + 4);
      c->LineTo(cx + 5, cy - 4);
      // Puts the pen back to one pixel, so the thick stroke of the check mark does not carry over
      // to later drawing on this canvas.
      c->GetPen()->SetWidth(1);
    }
    return;
  }
  // The glyph box: the button's face less its frame, so a flat glyph is
  // sized from the button.
  theme.DrawGlyph(c, theme.IsClassic() ? r : TRect{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3}, glyph, ink, false);
}

void TDBNavigator::Paint() {
  TCanvas* c = GetCanvas();
  for (TNavigateBtn b : kAll) {
    TRect r = ButtonRect(b);
    // Hidden buttons have an empty rectangle and are skipped here.
    if (r.IsEmpty()) continue;
    const bool down = FHeld && FHeldButton == b && FHeldInside;
    TRect face = r;
    CurrentTheme().DrawButton(c, face, clBtnFace, TThemeState{ButtonEnabled(b), down, false, false}, GetColor());
    // A pressed button's glyph moves one pixel right and down.
    TRect glyph = down ? TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1} : r;
    DrawGlyph(b, glyph, ButtonEnabled(b));
  }
}

// Must stay above the class declaration: statics in one file are initialised in order of
// definition, so the set type is registered before the VisibleButtons property that uses it. The
// names follow enum order.
static const bool kNavigatorTypes = [] {
  RegisterSetType<TNavigateBtn>("TButtonSet", {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete",
                                               "nbEdit", "nbPost", "nbCancel", "nbRefresh"});
  return true;
}();

// The declared default of ConfirmDelete matches the initial value of FConfirmDelete; change both
// together.
static const TClassInfo& kDBNavigatorInfo =
    DeclareClass<TDBNavigator, TCustomControl>("TDBNavigator")
        .Property("ConfirmDelete", &TDBNavigator::GetConfirmDelete, &TDBNavigator::SetConfirmDelete)
        .Default(TValue(true))
        .Property("DataSource", &TDBNavigator::GetDataSource, &TDBNavigator::SetDataSource)
        .Property("VisibleButtons", &TDBNavigator::GetVisibleButtons, &TDBNavigator::SetVisibleButtons)
        .Creatable();

}  // namespace plat
