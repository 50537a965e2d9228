/*
 * Shows the properties or events of the designer's selection as rows of name and value, and writes
 * edited values back through the designer. Rebuild turns the selection into FRows, and painting,
 * hit tests, the one shared edit box and the drop-down list all work from those rows. A changed
 * text or a picked value goes to Commit, which runs ApplyValue inside the designer's Change so
 * that it can be undone or refused, and then rebuilds the rows. Row indexes hold only until the
 * next Rebuild; a row is found again by its path, such as Font.Name.
 */
#include "apps/designer/object_inspector.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "apps/designer/event_names.h"
#include "platform/designer/editor_registry.h"
#include "platform/graphics/theme.h"
#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

namespace {

// The text of a value of a sub-object's property (Font.Name...), as the
// form files write it.
std::string SubValueText(const TPropInfo& p, const TValue& v) {
  // The value's own alternative decides first. Only a long long gets past these tests and needs
  // the property's type to tell an ordinal, a set or a named number apart.
  if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
  if (auto* d = std::get_if<double>(&v)) {
    char buf[64];
    // Fifteen significant digits keep 0.1 as "0.1"; seventeen would show 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.15g", *d);
    return buf;
  }
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (std::holds_alternative<TObject*>(v) || std::holds_alternative<std::monostate>(v)) return "";
  const long long n = std::get<long long>(v);
  const TTypeInfo* t = p.Type;
  if (!t) return std::to_string(n);
  switch (t->Kind) {
    case TTypeKind::tkBoolean: return n ? "True" : "False";
    case TTypeKind::tkEnumeration:
      // An ordinal outside the names is shown as a number instead of reading past the list.
      return n >= 0 && n < static_cast<long long>(t->Names.size()) ? t->Names[static_cast<std::size_t>(n)]
                                                                   : std::to_string(n);
    case TTypeKind::tkSet: {
      // Bit i stands for the i-th name, and the first 32 names are looked at. With names A, B, C
      // the value 5 gives "[A,C]"; the length test leaves out the comma before the first element.
      std::string out = "[";
      for (std::size_t i = 0; i < t->Names.size() && i < 32; ++i)
        if (n & (1LL << i)) out += (out.size() > 1 ? "," : "") + t->Names[i];
      return out + "]";
    }
    default:
      if (t->IntToIdent)
        if (auto id = t->IntToIdent(n)) return *id;
      return std::to_string(n);
  }
}

// The way back from SubValueText: turns typed text into a value of the property's type. Text that
// does not fit raises EPropertyError, which the designer's Change takes as a refusal.
TValue SubValueFromText(const TPropInfo& p, const std::string& raw) {
  const std::string text = Trim(raw);
  const TTypeInfo* t = p.Type;
  // A property without type information is treated as a string, so the cases below that use t have
  // one.
  const TTypeKind kind = t ? t->Kind : TTypeKind::tkString;
  switch (kind) {
    case TTypeKind::tkString:
    // Strings get the untrimmed text, since spaces at either end may be meant.
    case TTypeKind::tkChar: return raw;
    case TTypeKind::tkFloat: {
      char* end = nullptr;
      const double d = std::strtod(text.c_str(), &end);
      // strtod stops at the first character it cannot use, so *end must be the terminator: "1.5x"
      // is refused instead of becoming 1.5.
      if (text.empty() || *end) throw EPropertyError("'" + text + "' is not a number");
      return d;
    }
    case TTypeKind::tkBoolean:
      if (SameText(text, "True")) return true;
      if (SameText(text, "False")) return false;
      throw EPropertyError("'" + text + "' is not True or False");
    case TTypeKind::tkEnumeration:
      for (std::size_t i = 0; i < t->Names.size(); ++i)
        if (SameText(t->Names[i], text)) return static_cast<long long>(i);
      throw EPropertyError("'" + text + "' is no " + t->Name);
    case TTypeKind::tkSet: {
      std::string inner = text;
      // The brackets are optional: "[A,C]" and "A,C" read the same.
      if (inner.size() >= 2 && inner.front() == '[' && inner.back() == ']') inner = inner.substr(1, inner.size() - 2);
      long long bits = 0;
      std::size_t start = 0;
      // Takes one name per turn. With names A, B, C the text "A, C" sets bit 0, then bit 2, giving
      // 5. Empty pieces are skipped, so "[]" gives 0 and a trailing comma does no harm; a repeated
      // name sets the same bit again.
      while (start <= inner.size()) {
        std::size_t comma = inner.find(',', start);
        const std::string name = Trim(inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
          auto it = std::find_if(t->Names.begin(), t->Names.end(), [&](const std::string& n) { return SameText(n, name); });
          if (it == t->Names.end()) throw EPropertyError("'" + name + "' is no element of " + t->Name);
          bits |= 1LL << (it - t->Names.begin());
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      return bits;
    }
    default:
      // A name the type knows comes first; other text has to be an integer.
      if (t && t->IdentToInt)
        if (auto v = t->IdentToInt(text)) return *v;
      return static_cast<long long>(StrToInt(text));
  }
}

// The object behind a top-level object property of a component (its Font).
TObject* SubObject(const TComponent* c, const std::string& prop) {
  // Gives nullptr for an unknown or unreadable property and for one that holds no object, so
  // callers test the result once.
  const TPropInfo* p = FindPropInfo(c, prop);
  if (!p || !p->Get) return nullptr;
  TValue v = p->Get(c);
  return std::holds_alternative<TObject*>(v) ? std::get<TObject*>(v) : nullptr;
}

// Whether the property can open into rows of its own. A property that refers to another component
// is left out, as that component has its own rows when selected. The object's class must be
// registered and have properties, which AddPropertyRows relies on when it lists them.
bool IsSubObjectProperty(const TPropInfo& p, const TComponent* c) {
  if (!p.Type || p.Type->Kind != TTypeKind::tkClass) return false;
  TObject* sub = SubObject(c, p.Name);
  if (!sub || dynamic_cast<TComponent*>(sub)) return false;
  const TClassInfo* info = TClassRegistry::Instance().ClassOf(sub);
  return info && !info->Properties().empty();
}

}  // namespace

TObjectInspector::TObjectInspector(TComponent* owner, TFormDesigner* designer)
    : TCustomControl(owner), FDesigner(designer) {
  SetColor(clWindow);
  SetTabStop(true);
  // One edit box serves all rows; PlaceEditor moves it onto the selected one.
  FEdit = new TEdit(this);
  FEdit->SetParent(this);
  FEdit->SetVisible(false);
  FEdit->SetOnKeyDown([this](TObject*, unsigned short& key, TShiftState) { EditKeyDown(key); });
  FList = new TValueList(this);
  FList->SetParent(this);
  FList->SetVisible(false);
  FList->OnPick = [this](const std::string& value) {
    // The row is noted before the list closes, and Commit then treats the picked value like typed
    // text.
    const int row = FSelected;
    CloseList();
    if (row >= 0) Commit(row, value);
  };
}

void TObjectInspector::SetTab(TTab tab) {
  if (FTab == tab) return;
  FTab = tab;
  // The old path belongs to the other tab's rows. With it cleared, Rebuild selects the first row.
  FSelectedPath.clear();
  Rebuild();
}

// What the inspector works on: the selection, or the form when nothing is selected. The result is
// never empty, so the other methods use sel[0] without a test.
std::vector<TComponent*> TObjectInspector::Selected() const {
  std::vector<TComponent*> sel = FDesigner->Selection();
  if (sel.empty()) sel.push_back(FDesigner->Form());
  return sel;
}

std::string TObjectInspector::Caption() const {
  const auto sel = Selected();
  if (sel.size() == 1) return sel[0]->GetName() + ": " + sel[0]->ClassName();
  return IntToStr(static_cast<int>(sel.size())) + " components";
}

// Builds the rows from the first component's class and keeps the properties that all selected
// components share. An expanded row is followed directly by its level 1 rows.
void TObjectInspector::AddPropertyRows(const std::vector<TComponent*>& sel) {
  const TClassInfo* cls = TClassRegistry::Instance().ClassOf(sel[0]);
  if (!cls) return;
  for (const TPropInfo& p : cls->Properties()) {
    if (IsEventProperty(p)) continue;
    // Names are unique on a form, so several components cannot be given one name together.
    if (sel.size() > 1 && SameText(p.Name, "Name")) continue;
    // Shared by every selected component, with the same type.
    bool common = true;
    for (TComponent* c : sel) {
      const TPropInfo* q = FindPropInfo(c, p.Name);
      if (!q || q->Type != p.Type) common = false;
    }
    if (!common) continue;
    TRow row;
    row.Path = row.Name = row.Top = p.Name;
    try {
      auto editor = CreatePropertyEditor(sel, p.Name);
      editor->Activate();
      const TPropertyAttributes attrs = editor->GetAttributes();
      if (sel.size() > 1 && !attrs.Contains(paMultiSelect)) continue;
      // A blank value means that the selected components differ.
      row.Value = editor->AllEqual() ? editor->GetValue() : "";
      row.HasList = attrs.Contains(paValueList);
      // A property that is read-only as text but offers a list stays editable, because PlaceEditor
      // and the list need a row that is not ReadOnly.
      row.ReadOnly = attrs.Contains(paReadOnly) && !row.HasList;
      row.Expandable = attrs.Contains(paSubProperties) && (p.Type->Kind == TTypeKind::tkSet || IsSubObjectProperty(p, sel[0]));
    } catch (const std::exception& e) {
      // An editor that raises costs only its own row, which shows the message as its value; the
      // other rows are still built.
      row.Value = std::string("(") + e.what() + ")";
      row.ReadOnly = true;
    }
    // FExpanded keeps paths rather than rows, so an open row stays open over rebuilds and when
    // another selection has the same property.
    row.Expanded = row.Expandable && FExpanded.count(row.Path);
    FRows.push_back(row);
    if (!row.Expanded) continue;
    if (p.Type->Kind == TTypeKind::tkSet) {
      // The element rows show the first component's set, even when several are selected. With the
      // value 5 elements 0 and 2 are True and element 1 is False.
      const TValue v = p.Get(sel[0]);
      const long long bits = std::holds_alternative<long long>(v) ? std::get<long long>(v) : 0;
      for (std::size_t i = 0; i < p.Type->Names.size(); ++i) {
        TRow e;
        e.Kind = TKind::SetElement;
        e.Top = p.Name;
        e.Element = p.Type->Names[i];
        e.Path = p.Name + "." + e.Element;
        e.Name = e.Element;
        e.Level = 1;
        e.Value = (bits >> i) & 1 ? "True" : "False";
        e.HasList = true;
        FRows.push_back(e);
      }
    } else if (TObject* sub = SubObject(sel[0], p.Name)) {
      // Needs no null test: the row is Expandable only if IsSubObjectProperty found the class with
      // its properties.
      const TClassInfo* subCls = TClassRegistry::Instance().ClassOf(sub);
      for (const TPropInfo& q : subCls->Properties()) {
        if (!q.Get) continue;
        TRow e;
        e.Kind = TKind::SubProperty;
        e.Top = p.Name;
        e.Element = q.Name;
        e.Path = p.Name + "." + q.Name;
        e.Name = q.Name;
        e.Level = 1;
        e.Value = SubValueText(q, q.Get(sub));
        // Without a setter the row is shown but gets no edit box.
        e.ReadOnly = !q.Set;
        const TTypeKind k = q.Type ? q.Type->Kind : TTypeKind::tkString;
        // Types with named values, such as colours, get a list too; OpenList has a case for each
        // kind accepted here.
        e.HasList = k == TTypeKind::tkEnumeration || k == TTypeKind::tkBoolean || (q.Type && q.Type->IntToIdent);
        FRows.push_back(e);
      }
    }
  }
}

// One row for each event that all selected components have. Its value is the handler name, blank
// when the components name different handlers.
void TObjectInspector::AddEventRows(const std::vector<TComponent*>& sel) {
  const TClassInfo* cls = TClassRegistry::Instance().ClassOf(sel[0]);
  if (!cls) return;
  for (const TPropInfo& p : cls->Properties()) {
    if (!IsEventProperty(p)) continue;
    bool common = true;
    for (TComponent* c : sel)
      if (!FindPropInfo(c, p.Name)) common = false;
    if (!common) continue;
    TRow row;
    row.Kind = TKind::Event;
    row.Path = row.Name = row.Top = p.Name;
    row.Value = FDesigner->GetHandlerName(sel[0], p.Name);
    for (TComponent* c : sel)
      if (FDesigner->GetHandlerName(c, p.Name) != row.Value) row.Value.clear();
    FRows.push_back(row);
  }
}

// Rebuilds all rows from the designer's present state. Call it after any change of the selection,
// the tab, the expanded rows or a value. The selection survives through FSelectedPath, because row
// numbers shift when rows open, close or vanish.
void TObjectInspector::Rebuild() {
  // While this is set, a resize leaves the edit box alone, since FRows and FSelected may not match
  // yet; PlaceEditor below does it once they do.
  FRebuilding = true;
  CloseList();
  FRows.clear();
  const auto sel = Selected();
  if (FTab == TTab::Properties) AddPropertyRows(sel);
  else AddEventRows(sel);
  FSelected = FindRow(FSelectedPath);
  if (FSelected < 0 && !FRows.empty()) FSelected = 0;
  FTopRow = std::clamp(FTopRow, 0, std::max(0, RowCount() - VisibleRows()));
  // A selected row outside the view is brought to about the middle: row 30 with 10 visible rows
  // puts row 25 on top.
  if (FSelected >= 0 && (FSelected < FTopRow || FSelected >= FTopRow + VisibleRows()))
    FTopRow = std::max(0, FSelected - VisibleRows() / 2);
  // Stores the path of the row really selected, which differs from the wanted one if that row is
  // gone.
  FSelectedPath = FSelected >= 0 ? FRows[static_cast<std::size_t>(FSelected)].Path : "";
  PlaceEditor();
  FRebuilding = false;
  Invalidate();
}

// Gives -1 when no row has the path; an empty path matches none, as rows are built with a name.
int TObjectInspector::FindRow(const std::string& path) const {
  for (std::size_t i = 0; i < FRows.size(); ++i)
    if (SameText(FRows[i].Path, path)) return static_cast<int>(i);
  return -1;
}

std::string TObjectInspector::RowName(int row) const { return FRows.at(static_cast<std::size_t>(row)).Name; }
std::string TObjectInspector::RowValue(int row) const { return FRows.at(static_cast<std::size_t>(row)).Value; }
bool TObjectInspector::RowHasList(int row) const { return FRows.at(static_cast<std::size_t>(row)).HasList; }
bool TObjectInspector::RowExpandable(int row) const { return FRows.at(static_cast<std::size_t>(row)).Expandable; }
bool TObjectInspector::RowExpanded(int row) const { return FRows.at(static_cast<std::size_t>(row)).Expanded; }

TRect TObjectInspector::TabRect(TTab tab) const {
  const int half = GetClientWidth() / 2;
  // The second tab runs to the full width, so an odd width leaves no gap: 301 splits into 0 to 150
  // and 150 to 301.
  return tab == TTab::Properties ? TRect{0, 0, half, kTabHeight} : TRect{half, 0, GetClientWidth(), kTabHeight};
}

int TObjectInspector::VisibleRows() const {
  // Two row heights at the bottom are kept free for the error text that Paint draws there. At
  // least 1 is returned, so paging and scrolling work in a very low window too.
  return std::max(1, (GetClientHeight() - kTabHeight - 2 - 2 * kRowHeight) / kRowHeight);
}

void TObjectInspector::ScrollIntoView(int row) {
  if (row < 0 || row >= RowCount()) return;
  int top = FTopRow;
  if (row < top) top = row;
  // Scrolls just far enough: with 10 visible rows from row 0, row 12 makes row 3 the top one.
  if (row >= top + VisibleRows()) top = row - VisibleRows() + 1;
  if (top == FTopRow) return;
  FTopRow = top;
  CloseList();
  PlaceEditor();
  Invalidate();
}

void TObjectInspector::WndProc(TMessage& m) {
  if (m.Msg == WM_MOUSEWHEEL) {
    // The high word is a signed distance, so it must pass through a 16-bit signed type; read as
    // unsigned, turning the wheel back would look positive.
    const auto delta = static_cast<std::int16_t>(HiWord(static_cast<LPARAM>(m.WParam)));
    ScrollTo(FTopRow + (delta > 0 ? -3 : 3));
    return;
  }
  TCustomControl::WndProc(m);
}

void TObjectInspector::ScrollTo(int top) {
  // The last page stays full: 20 rows with 8 visible allow a top row of 0 to 12.
  top = std::clamp(top, 0, std::max(0, RowCount() - VisibleRows()));
  if (top == FTopRow) return;
  FTopRow = top;
  // The list and the edit box sit at fixed places over a row, so both must follow when the rows
  // move.
  CloseList();
  PlaceEditor();
  Invalidate();
}

// Builds the scroll bar afresh from the rows and the scroll position on each call. A change made
// to the returned object is lost unless it is copied back, as MouseDown does with Grab.
TRowScroller TObjectInspector::Scroller() const {
  TRowScroller bar;
  bar.Rows = RowCount();
  bar.Visible = VisibleRows();
  bar.Top = FTopRow;
  bar.Grab = FThumbGrab;
  const int top = kTabHeight + 2;
  bar.Bar = {GetClientWidth() - kScrollBarWidth, top, GetClientWidth(), top + VisibleRows() * kRowHeight};
  return bar;
}

bool TObjectInspector::HasScrollBar() const { return Scroller().Shown(); }

TRect TObjectInspector::ScrollBarRect() const { return HasScrollBar() ? Scroller().Bar : TRect{}; }

TRect TObjectInspector::ThumbRect() const { return Scroller().Thumb(); }

void TObjectInspector::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  // FThumbGrab is negative except while the thumb is held, so plain mouse moves do not scroll.
  if (FThumbGrab >= 0) ScrollTo(Scroller().Drag(y));
}

void TObjectInspector::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseUp(button, shift, x, y);
  FThumbGrab = -1;
}

// The place of a row in the window, also for rows scrolled out of view, which land above or below
// the visible part. RowAt is its inverse and must use the same offsets.
TRect TObjectInspector::RowRect(int row) const {
  const int top = kTabHeight + 2 + (row - FTopRow) * kRowHeight;
  return {0, top, GetClientWidth() - (HasScrollBar() ? kScrollBarWidth : 0), top + kRowHeight};
}

TRect TObjectInspector::ValueRect(int row) const {
  TRect r = RowRect(row);
  r.Left = FSplit + 1;
  return r;
}

TRect TObjectInspector::DropButtonRect(int row) const {
  TRect r = ValueRect(row);
  // A square at the right end of the value. PlaceEditor shortens the edit box by the same width so
  // that the button stays free.
  r.Left = r.Right - kRowHeight;
  return r;
}

TRect TObjectInspector::ExpandRect(int row) const {
  const TRect r = RowRect(row);
  // Level 0 puts the 11 pixel box at 2 to 13 and level 1 at 14 to 25, just before the names, which
  // Paint starts at 16 and 28.
  const int x = 2 + FRows.at(static_cast<std::size_t>(row)).Level * 12;
  return {x, r.Top + 4, x + 11, r.Top + 15};
}

int TObjectInspector::RowAt(int y) const {
  if (y < kTabHeight + 2) return -1;
  const int row = FTopRow + (y - kTabHeight - 2) / kRowHeight;
  // Points below the last row or in the error area give -1, like those on the tabs.
  return row < RowCount() && row < FTopRow + VisibleRows() ? row : -1;
}

void TObjectInspector::BoundsChanged(bool moved, bool resized) {
  TCustomControl::BoundsChanged(moved, resized);
  if (resized) {
    // The names take two fifths of the width but at least 90 pixels: 300 gives 120, while 200
    // would give 80 and gets 90.
    FSplit = std::max(90, GetWidth() * 2 / 5);
    if (!FRebuilding) PlaceEditor();
  }
}

void TObjectInspector::Paint() {
  TCanvas* c = GetCanvas();
  // Tabs
  for (TTab tab : {TTab::Properties, TTab::Events}) {
    TRect r = TabRect(tab);
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(tab == FTab ? clWindow : clBtnFace);
    c->FillRect(r);
    TRect frame = r;
    Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetStyle(tab == FTab ? TFontStyles{fsBold} : TFontStyles{});
    const std::string label = tab == TTab::Properties ? "Properties" : "Events";
    c->TextOut(r.Left + (r.Width() - c->TextWidth(label)) / 2, r.Top + (r.Height() - c->TextHeight(label)) / 2, label);
  }
  c->GetFont()->SetStyle({});
  for (int i = FTopRow; i < RowCount() && i < FTopRow + VisibleRows(); ++i) {
    const TRow& row = FRows[static_cast<std::size_t>(i)];
    const TRect r = RowRect(i);
    const bool sel = i == FSelected;
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(sel ? clHighlight : clWindow);
    c->FillRect({r.Left, r.Top, FSplit, r.Bottom});
    c->GetPen()->SetColor(clBtnFace);
    c->MoveTo(0, r.Bottom - 1);
    c->LineTo(r.Right, r.Bottom - 1);
    c->MoveTo(FSplit, r.Top);
    c->LineTo(FSplit, r.Bottom);
    c->GetBrush()->SetStyle(bsClear);
    const int textY = r.Top + (kRowHeight - c->TextHeight("Ag")) / 2;
    const int nameX = 16 + row.Level * 12;
    if (row.Expandable) {
      const TRect e = ExpandRect(i);
      c->GetPen()->SetColor(clBtnShadow);
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clWindow);
      c->Rectangle(e);
      c->GetPen()->SetColor(clBlack);
      c->MoveTo(e.Left + 2, e.Top + 5);
      c->LineTo(e.Right - 2, e.Top + 5);
      // The horizontal stroke alone is the minus of an open row; the vertical one makes it the
      // plus of a closed row.
      if (!row.Expanded) {
        c->MoveTo(e.Left + 5, e.Top + 2);
        c->LineTo(e.Left + 5, e.Bottom - 2);
      }
      c->GetBrush()->SetStyle(bsClear);
    }
    c->GetFont()->SetColor(sel ? clHighlightText : clWindowText);
    c->TextRect({r.Left, r.Top, FSplit - 1, r.Bottom}, nameX, textY, row.Name);
    c->GetFont()->SetColor(row.ReadOnly ? clGrayText : clNavy);
    c->TextRect({FSplit + 1, r.Top, r.Right, r.Bottom}, FSplit + 4, textY, row.Value);
    // Drawn for the selected row only; MouseDown selects a row before it tests the button, so one
    // click on that spot still opens the list.
    if (row.HasList && sel) {
      TRect b = DropButtonRect(i);
      c->GetBrush()->SetStyle(bsSolid);
      c->GetBrush()->SetColor(clBtnFace);
      c->FillRect(b);
      TRect frame = b;
      Frame3D(c, frame, clBtnHighlight, clBtnShadow, 1);
      c->GetBrush()->SetColor(clBlack);
      c->GetPen()->SetColor(clBlack);
      const int cx = (b.Left + b.Right) / 2, cy = (b.Top + b.Bottom) / 2;
      c->Polygon({{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}});
      c->GetBrush()->SetStyle(bsClear);
    }
  }
  c->GetFont()->SetColor(clWindowText);
  Scroller().Paint(c);
  // Painted last, over the strip that VisibleRows keeps free. The text stays until the next Commit
  // clears it.
  if (!FError.empty()) {
    const TRect r{0, GetClientHeight() - 2 * kRowHeight, GetClientWidth(), GetClientHeight()};
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(clInfoBk);
    c->FillRect(r);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(clMaroon);
    c->TextRect(r, 4, r.Top + 3, FError);
    c->GetFont()->SetColor(clWindowText);
  }
}

void TObjectInspector::SelectRow(int row) {
  if (row < 0 || row >= RowCount()) return;
  // Leaving a row with a changed text writes it, as Enter would.
  if (FSelected >= 0 && FSelected < RowCount() && FEdit->GetVisible() && FEdit->GetModified() && FSelected != row) {
    // Commit rebuilds FRows, after which the number in row may mean another row, so the target is
    // remembered by path and looked up again. If it is gone, the selection Rebuild chose stands.
    const std::string target = FRows[static_cast<std::size_t>(row)].Path;
    Commit(FSelected, FEdit->GetText());
    row = FindRow(target);
    if (row < 0) return;
  }
  FSelected = row;
  FSelectedPath = FRows[static_cast<std::size_t>(row)].Path;
  CloseList();
  PlaceEditor();
  Invalidate();
}

// Puts the edit box over the selected row's value, or hides it when the row is read-only or out of
// view. It loads the stored value, so typed text that was not committed is dropped.
void TObjectInspector::PlaceEditor() {
  if (FSelected < 0 || FSelected >= RowCount() || FRows[static_cast<std::size_t>(FSelected)].ReadOnly ||
      FSelected < FTopRow || FSelected >= FTopRow + VisibleRows()) {
    FEdit->SetVisible(false);
    return;
  }
  const TRow& row = FRows[static_cast<std::size_t>(FSelected)];
  TRect r = ValueRect(FSelected);
  if (row.HasList) r.Right -= kRowHeight;
  FEdit->SetBounds(r.Left, r.Top, std::max(8, r.Width()), r.Height());
  FEdit->SetText(row.Value);
  // Comes after SetText, so that only typing counts as a change; SelectRow commits on this flag.
  FEdit->SetModified(false);
  FEdit->SetVisible(true);
}

// Fills the drop-down list for a row and shows it. Set elements offer False and True,
// sub-properties take their names from the type, and the others ask their property editor.
void TObjectInspector::OpenList(int row) {
  std::vector<std::string> values;
  const TRow& r = FRows.at(static_cast<std::size_t>(row));
  if (r.Kind == TKind::SetElement) {
    values = {"False", "True"};
  } else if (r.Kind == TKind::SubProperty) {
    const auto sel = Selected();
    TObject* sub = SubObject(sel[0], r.Top);
    const TPropInfo* q = sub ? TClassRegistry::Instance().ClassOf(sub)->FindProperty(r.Element) : nullptr;
    if (q && q->Type) {
      if (q->Type->Kind == TTypeKind::tkBoolean) values = {"False", "True"};
      else if (q->Type->Kind == TTypeKind::tkEnumeration) values = q->Type->Names;
      else if (q->Type->IntToIdent) {
        // Named colours: the same list the colour editor offers.
        auto editor = CreatePropertyEditor(sel, "Color");
        editor->GetValues([&values](const std::string& v) { values.push_back(v); });
      }
    }
  } else {
    auto editor = CreatePropertyEditor(Selected(), r.Top);
    editor->Activate();
    editor->GetValues([&values](const std::string& v) { values.push_back(v); });
    if (editor->GetAttributes().Contains(paSortList)) std::sort(values.begin(), values.end());
  }
  // At least one line high, even without values, and at most kMaxLines; the rest is reached by
  // scrolling.
  const int lines = std::min<int>(TValueList::kMaxLines, std::max<int>(1, static_cast<int>(values.size())));
  const TRect v = ValueRect(row);
  int top = v.Bottom;
  const int height = lines * TValueList::kLine + 2;
  // Opens below the row, or above it when it would pass the bottom edge and fits above. A list 100
  // high under a row from 162 to 180 in a window of 250 would end at 280, so it starts at 62.
  if (top + height > GetClientHeight() && v.Top - height >= 0) top = v.Top - height;
  FList->SetItems(std::move(values), r.Value);
  FList->SetBounds(v.Left, top, v.Width(), height);
  FList->SetVisible(true);
}

void TObjectInspector::CloseList() {
  if (FList) FList->SetVisible(false);
}

// Writes the text to every selected component. It runs inside the designer's Change and raises to
// refuse; Change then puts back the components already written, so no cleanup is done here.
void TObjectInspector::ApplyValue(const TRow& row, const std::string& text) {
  const auto sel = Selected();
  switch (row.Kind) {
    case TKind::Property: {
      auto editor = CreatePropertyEditor(sel, row.Top);
      editor->Activate();
      editor->SetValue(text);
      return;
    }
    case TKind::SetElement: {
      const TPropInfo* p = FindPropInfo(sel[0], row.Top);
      const bool on = SameText(Trim(text), "True");
      if (!on && !SameText(Trim(text), "False")) throw EPropertyError("'" + text + "' is not True or False");
      // The element's position among the type's names is its bit. It holds for all components, as
      // AddPropertyRows lists only properties of the same type.
      const std::size_t bit = static_cast<std::size_t>(
          std::find(p->Type->Names.begin(), p->Type->Names.end(), row.Element) - p->Type->Names.begin());
      // Each component keeps its other elements.
      for (TComponent* c : sel) {
        const TValue v = FindPropInfo(c, row.Top)->Get(c);
        long long bits = std::holds_alternative<long long>(v) ? std::get<long long>(v) : 0;
        // Switching element 1 on turns 5 into 7; switching element 0 off turns 5 into 4.
        bits = on ? bits | (1LL << bit) : bits & ~(1LL << bit);
        auto editor = CreatePropertyEditor({c}, row.Top);
        // The whole set goes through the property editor as text, for this one component, because
        // the others may hold different elements.
        editor->SetValue(SubValueText(*p, TValue(bits)));
      }
      return;
    }
    case TKind::SubProperty: {
      for (TComponent* c : sel) {
        TObject* sub = SubObject(c, row.Top);
        if (!sub) throw EPropertyError(c->GetName() + " has no " + row.Top);
        // Looked up for each component, since the object behind the property may be of another
        // class there.
        const TPropInfo* q = TClassRegistry::Instance().ClassOf(sub)->FindProperty(row.Element);
        if (!q || !q->Set) throw EPropertyError(row.Path + " cannot be written");
        q->Set(sub, SubValueFromText(*q, text));
      }
      return;
    }
    case TKind::Event:
      // An empty text clears the handler.
      for (TComponent* c : sel) FDesigner->SetHandlerName(c, row.Top, Trim(text));
      return;
  }
}

// The one way a value gets from the inspector into the form. Returns whether the change was
// accepted; either way the rows are rebuilt, so a refused text gives way to the stored value and
// the reason appears at the bottom.
bool TObjectInspector::Commit(int row, const std::string& text) {
  if (row < 0 || row >= RowCount()) return false;
  // A copy, not a reference: a Rebuild during the change would clear FRows under it.
  const TRow target = FRows[static_cast<std::size_t>(row)];
  FSelectedPath = target.Path;
  FError.clear();
  std::string refused;
  // OnError is replaced for the length of the change to catch the reason, and still passes it on
  // to the handler set before. The replacement refers to the local refused, so the old handler
  // must be back before this method returns.
  auto keep = FDesigner->OnError;
  FDesigner->OnError = [&refused, keep](const std::string& why) {
    refused = why;
    if (keep) keep(why);
  };
  bool ok = false;
  try {
    ok = FDesigner->Change("Set " + target.Path, [&] { ApplyValue(target, text); });
  } catch (const std::exception& e) {
    refused = target.Path + ": " + e.what();
    ok = false;
  }
  FDesigner->OnError = keep;
  Rebuild();
  if (!ok) {
    FError = refused;
    Invalidate();
  }
  return ok;
}

void TObjectInspector::EditKeyDown(unsigned short& key) {
  // The window's commands come first; a key taken there does nothing in the inspector.
  if (OnShortCut && OnShortCut(key)) return;
  if (FSelected < 0) return;
  switch (key) {
    case VK_RETURN: {
      // Zero marks the key as handled, so the edit box does not act on it too.
      key = 0;
      Commit(FSelected, FEdit->GetText());
      return;
    }
    case VK_ESCAPE:
      key = 0;
      CloseList();
      // Loads the stored value again, which is what discards the typed text.
      PlaceEditor();
      return;
    case VK_UP:
    case VK_DOWN: {
      // Worked out before key is cleared, as it depends on which arrow was pressed.
      const int next = FSelected + (key == VK_UP ? -1 : 1);
      key = 0;
      if (next >= 0 && next < RowCount()) {
        SelectRow(next);
        // The edit box is hidden on a read-only row and cannot take the focus there.
        if (FEdit->GetVisible()) FEdit->SetFocus();
      }
      return;
    }
    default:
      return;
  }
}

// Tests the areas from the outside in: tabs, scroll bar, expand box, then the row itself. Each
// earlier area returns, so a click there never selects a row by accident.
void TObjectInspector::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (y < kTabHeight) return SetTab(TabRect(TTab::Properties).Contains({x, y}) ? TTab::Properties : TTab::Events);
  if (ScrollBarRect().Contains({x, y})) {
    TRowScroller bar = Scroller();
    const int top = bar.Press(y);
    // Scroller returned a copy, so the grab has to be stored for MouseMove to go on with the drag.
    FThumbGrab = bar.Grab;
    ScrollTo(top);
    return;
  }
  const int row = RowAt(y);
  if (row < 0) return CloseList();
  if (RowExpandable(row) && ExpandRect(row).Contains({x, y})) {
    const std::string path = FRows[static_cast<std::size_t>(row)].Path;
    // erase returns 0 when the path was not there, so this one line closes an open row and opens a
    // closed one.
    if (!FExpanded.erase(path)) FExpanded.insert(path);
    FSelectedPath = path;
    Rebuild();
    return;
  }
  SelectRow(row);
  // SelectRow may have committed a text and rebuilt the rows, so the clicked row is looked up
  // again before its number is used.
  const int now = FindRow(FSelectedPath);
  if (now < 0) return;
  if (RowHasList(now) && DropButtonRect(now).Contains({x, y})) {
    if (FList->GetVisible()) CloseList();
    else OpenList(now);
    return;
  }
  if (FEdit->GetVisible() && ValueRect(now).Contains({x, y})) FEdit->SetFocus();
}

void TObjectInspector::DblClick() {
  TCustomControl::DblClick();
  if (FSelected < 0) return;
  const TRow& row = FRows[static_cast<std::size_t>(FSelected)];
  if (row.Expandable) {
    if (!FExpanded.erase(row.Path)) FExpanded.insert(row.Path);
    Rebuild();
  } else if (row.Kind == TKind::Event && row.Value.empty()) {
    // A new handler named after the component and the event.
    const auto sel = Selected();
    std::string event = row.Name;
    // Drops the "On" prefix: OnClick of Button1 gives Button1Click. With several components
    // selected all get the name built from the first.
    if (event.rfind("On", 0) == 0) event = event.substr(2);
    Commit(FSelected, sel[0]->GetName() + event);
  }
}

// ---------------------------------------------------------------- TValueList

TValueList::TValueList(TComponent* owner) : TCustomControl(owner) { SetColor(clWindow); }

// Replaces the items, marks the current one and scrolls to it without leaving blank lines at the
// end. If kMaxLines were 10, 30 items with number 25 current would start at 20; a short list or an
// unknown value starts at 0.
void TValueList::SetItems(std::vector<std::string> items, const std::string& current) {
  FItems = std::move(items);
  FCurrent = IndexOf(current);
  FTop = std::max(0, std::min(FCurrent, static_cast<int>(FItems.size()) - kMaxLines));
  Invalidate();
}

int TValueList::IndexOf(const std::string& item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (SameText(FItems[i], item)) return static_cast<int>(i);
  return -1;
}

// The place of an item in the list. It scrolls the item into view first, so asking for a rectangle
// can change what is shown.
TRect TValueList::ItemRect(int index) {
  if (index < FTop) FTop = index;
  if (index >= FTop + kMaxLines) FTop = index - kMaxLines + 1;
  Invalidate();
  const int y = 1 + (index - FTop) * kLine;
  return {1, y, GetClientWidth() - 1, y + kLine};
}

void TValueList::Paint() {
  TCanvas* c = GetCanvas();
  c->GetBrush()->SetColor(clBlack);
  c->FrameRect(GetClientRect());
  for (int i = FTop; i < static_cast<int>(FItems.size()) && i < FTop + kMaxLines; ++i) {
    const int y = 1 + (i - FTop) * kLine;
    const TRect r{1, y, GetClientWidth() - 1, y + kLine};
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(i == FCurrent ? clHighlight : clWindow);
    c->FillRect(r);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(i == FCurrent ? clHighlightText : clWindowText);
    c->TextRect(r, 4, y + (kLine - c->TextHeight("Ag")) / 2, FItems[static_cast<std::size_t>(i)]);
  }
}

void TValueList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  // The 1 is the frame's top line, the same offset as in Paint and ItemRect.
  const int index = FTop + (y - 1) / kLine;
  if (index < 0 || index >= static_cast<int>(FItems.size())) return;
  // Copied, because the handler may lead to SetItems, which would replace the string while it is
  // in use.
  const std::string picked = FItems[static_cast<std::size_t>(index)];
  if (OnPick) OnPick(picked);
}

void TValueList::WndProc(TMessage& m) {
  if (m.Msg == WM_MOUSEWHEEL) {
    const auto delta = static_cast<std::int16_t>(HiWord(static_cast<LPARAM>(m.WParam)));
    // The last top item that still fills the list; 0 when all items fit, so the wheel then moves
    // nothing.
    const int most = std::max(0, static_cast<int>(FItems.size()) - kMaxLines);
    FTop = std::clamp(FTop + (delta > 0 ? -3 : 3), 0, most);
    Invalidate();
    return;
  }
  TCustomControl::WndProc(m);
}

}  // namespace designer
