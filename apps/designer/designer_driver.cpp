/*
 * Turns designer actions into input on the headless screen: a method asks a window for the
 * rectangle it needs, clicks or types there, then reads the outcome back from the form or the
 * inspector. Property paths go through Row, which also scrolls the row into view, so rectangles
 * are asked for after it. No row or component is remembered between calls; each step works on the
 * windows as the last input left them.
 */
#include "apps/designer/designer_driver.h"

#include "platform/designer/palette.h"
#include "platform/system/exceptions.h"
#include "platform/system/sysutils.h"

namespace designer {

using namespace plat;

int TDesignerDriver::Row(const std::string& path) {
  TObjectInspector* inspector = FWindow.Inspector();
  const int row = inspector->FindRow(path);
  // Raising here lets the callers use the index unchecked.
  if (row < 0) throw EInvalidOperation("The inspector shows no row " + path);
  // A person scrolls the row into view before clicking it.
  inspector->ScrollIntoView(row);
  return row;
}

TComponent* TDesignerDriver::Drop(const std::string& page, const std::string& className, int x, int y) {
  TPaletteBar* palette = FWindow.Palette();
  const auto& pages = TPalette::Instance().GetPages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (SameText(pages[i].Name, page)) {
      const TRect tab = palette->TabRect(static_cast<int>(i));
      FScreen.Click(palette, tab.Left + 4, tab.Top + 4);
    }
  const int button = palette->ButtonOf(className);
  if (button < 0) return nullptr;
  const TRect b = palette->ButtonRect(button);
  FScreen.Click(palette, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  // Counted after the palette clicks and just before the form click, so any growth comes from the
  // drop; the new component is taken to be the last one.
  const int before = FWindow.Designer().Form()->GetComponentCount();
  FScreen.Click(FWindow.Designer().Form(), x, y);
  TForm* form = FWindow.Designer().Form();
  if (form->GetComponentCount() == before) return nullptr;
  return form->GetComponent(form->GetComponentCount() - 1);
}

void TDesignerDriver::ClickComponent(TComponent* component, bool shift) {
  if (shift) FScreen.KeyDown(VK_SHIFT);
  // The icon goes first, as a component without a window has no area of its own to click.
  if (TComponentIcon* icon = FWindow.Designer().IconOf(component)) FScreen.Click(icon, 4, 4);
  else if (auto* control = dynamic_cast<TControl*>(component)) FScreen.Click(control, 3, 3);
  if (shift) FScreen.KeyUp(VK_SHIFT);
}

void TDesignerDriver::Drag(int x1, int y1, int x2, int y2, bool shift) {
  TForm* form = FWindow.Designer().Form();
  if (shift) FScreen.KeyDown(VK_SHIFT);
  FScreen.MoveTo(form, x1, y1);
  FScreen.Press(form, x1, y1);
  // The stop halfway gives a move with the button held before the end point is reached.
  FScreen.MoveTo(form, (x1 + x2) / 2, (y1 + y2) / 2);
  FScreen.MoveTo(form, x2, y2);
  FScreen.Release(form, x2, y2);
  if (shift) FScreen.KeyUp(VK_SHIFT);
}

bool TDesignerDriver::Type(const std::string& path, const std::string& text) {
  TObjectInspector* inspector = FWindow.Inspector();
  const TRect v = inspector->ValueRect(Row(path));
  FScreen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
  TEdit* edit = inspector->Editor();
  if (!edit->GetVisible()) return false;
  // The typed text then replaces the old value instead of joining it.
  edit->SelectAll();
  FScreen.Type(text);
  FScreen.PressKey(VK_RETURN);
  return inspector->GetError().empty();
}

bool TDesignerDriver::Pick(const std::string& path, const std::string& value) {
  TObjectInspector* inspector = FWindow.Inspector();
  int row = Row(path);
  const TRect v = inspector->ValueRect(row);
  FScreen.Click(inspector, v.Left + 4, (v.Top + v.Bottom) / 2);
  // Looked up afresh, so the index still holds if the click changed the rows.
  row = Row(path);
  if (!inspector->RowHasList(row)) return false;
  const TRect b = inspector->DropButtonRect(row);
  FScreen.Click(inspector, (b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2);
  TValueList* list = inspector->List();
  const int index = list->IndexOf(value);
  if (!list->GetVisible() || index < 0) return false;
  const TRect item = list->ItemRect(index);
  FScreen.Click(list, item.Left + 4, (item.Top + item.Bottom) / 2);
  return inspector->GetError().empty();
}

void TDesignerDriver::Expand(const std::string& path) {
  TObjectInspector* inspector = FWindow.Inspector();
  const int row = Row(path);
  // An open row gets no second click.
  if (inspector->RowExpanded(row)) return;
  const TRect e = inspector->ExpandRect(row);
  FScreen.Click(inspector, (e.Left + e.Right) / 2, (e.Top + e.Bottom) / 2);
}

void TDesignerDriver::ShowTab(TObjectInspector::TTab tab) {
  TObjectInspector* inspector = FWindow.Inspector();
  const TRect t = inspector->TabRect(tab);
  FScreen.Click(inspector, (t.Left + t.Right) / 2, (t.Top + t.Bottom) / 2);
}

void TDesignerDriver::Command(const std::string& caption, const std::string& fileName) {
  // The file commands read the name from this edit, so it is filled before the button is clicked;
  // an empty name leaves its text alone.
  if (!fileName.empty()) {
    FScreen.Click(FWindow.FileEdit());
    FWindow.FileEdit()->SelectAll();
    FScreen.Type(fileName);
  }
  TPanel* button = FWindow.Button(caption);
  if (!button) throw EInvalidOperation("No command " + caption);
  FScreen.Click(button);
}

}  // namespace designer
