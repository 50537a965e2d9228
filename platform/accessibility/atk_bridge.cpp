/*
 * Presents the controls' tree of TAccessible nodes to screen readers as ATK objects, which the
 * at-spi2-atk adaptor carries over the accessibility bus. Wrap makes one AtkObject per node on
 * demand and keeps it in the process-wide State() until Forget cuts the link, after which the
 * object answers as defunct. Questions from readers arrive as ATK calls while Pump or WaitWith
 * runs the GLib main context, and are answered straight from the node. Actions, focus grabs, text
 * edits, value changes and child selections are queued in Deferred instead, and run at the end of
 * Pump. News goes the other way: AccessibleEvent compares a node with what its entry last recorded
 * and emits the differences as signals. StartAtk must have succeeded before any of this works.
 */
#include "platform/accessibility/atk_bridge.h"

#include <atk-bridge.h>
#include <atk/atk.h>
#include <gio/gio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/controls/control.h"
#include "platform/controls/wincontrol.h"

namespace plat {

namespace {

// ---------------------------------------------------------------- state

// What the bridge remembers of a node between two events, so that it can
// tell readers what changed (a state, the old text) and hand ATK strings
// that live as long as it needs them.
struct TEntry {
  // Holds the reference that g_object_new gave; Forget releases it. Readers may hold further
  // references, so the object can outlive this entry.
  AtkObject* Object = nullptr;
  // The states as last announced, not as they are now. NotifyStates compares the node with them
  // and then overwrites them.
  TAccessibleStates States;
  std::string Text;
  // These strings back the const char* results of GetName and GetDescription: ATK does not free
  // them, so each pointer stays good until the same question is asked again or the entry goes.
  std::string Name, Description;
  std::vector<std::string> Actions;
  // One string per column, so the header text returned for one column is not overwritten when
  // another column is asked for.
  std::map<int, std::string> Headers;
  int Children = 0;  // the child count readers last heard of
};

// The instance struct GObject allocates. Parent must stay the first member, because GObject and
// the casts in NodeOf treat a pointer to this struct and a pointer to its AtkObject as the same
// address.
struct TLcAtkObject {
  AtkObject Parent;
  TAccessible* Node;  // nullptr once the node went: the object is defunct
};
// The class struct also has to begin with its parent's, since GObject copies the parent's method
// table into the front of it.
struct TLcAtkObjectClass {
  AtkObjectClass Parent;
};

// Everything lives once per process rather than in the bridge object: the ATK side cannot be taken
// down and set up again, so a second bridge finds AtkReady still true and goes on from there.
struct TBridgeState {
  bool AtkReady = false;  // the toolkit glue and the at-spi2-atk bridge are up
  bool Attached = false;  // a TAccessibilityBridge listens now
  // Keyed by node address. References to entries survive insertions, so a method may hold a
  // TEntry& while Wrap adds other nodes, but iterators do not survive a rehash.
  std::unordered_map<TAccessible*, TEntry> Entries;
  TAccessible* Focused = nullptr;
  TAccessible* ActiveFrame = nullptr;  // the frame readers last heard activated
  // Work a reader asked for, run by Pump outside the bus's reply.
  std::vector<std::pair<TAccessible*, std::function<void(TAccessible*)>>> Deferred;
  // The id given out on the left is our own; removing a hook needs both the signal id and the hook
  // id, so both are kept.
  std::map<guint, std::pair<guint, gulong>> Listeners;  // id -> signal, emission hook
  // Starts at 1 because AddGlobalEventListener returns 0 to mean that no listener was added.
  guint NextListener = 1;
};

TBridgeState& State() {
  static TBridgeState state;
  return state;
}

// Takes any ATK interface pointer (AtkText*, AtkTable* and so on): in GObject an interface pointer
// is the address of the instance itself. Gives nullptr for a defunct object, which every caller
// has to handle.
TAccessible* NodeOf(gpointer object) { return reinterpret_cast<TLcAtkObject*>(object)->Node; }
// Gives nullptr once the node is gone, so a non-null result also tells the caller that NodeOf is
// non-null.
TEntry* EntryOf(gpointer object) {
  TAccessible* node = NodeOf(object);
  if (!node) return nullptr;
  auto it = State().Entries.find(node);
  return it == State().Entries.end() ? nullptr : &it->second;
}

AtkObject* Wrap(TAccessible* node);
AtkObject* Wrapped(TAccessible* node);

// Queues work against a node. The job is handed the node again when it runs, and is dropped if the
// node was forgotten in between, so a job should use its argument and not capture the pointer.
void Defer(TAccessible* node, std::function<void(TAccessible*)> work) {
  State().Deferred.emplace_back(node, std::move(work));
}

// ---------------------------------------------------------------- text helpers

int CharCount(const std::string& s) { return static_cast<int>(g_utf8_strlen(s.c_str(), -1)); }

// The characters [start, end) of s (end -1: to the end).
std::string Chars(const std::string& s, int start, int end) {
  // Offsets are counted in characters, as ATK does, while std::string counts bytes. For "añb", the
  // range 1 to 2 becomes the bytes 1 to 3 and gives "ñ". Out-of-range bounds are clamped, and an
  // empty or reversed range gives an empty string.
  const int n = CharCount(s);
  if (end < 0 || end > n) end = n;
  if (start < 0) start = 0;
  if (start >= end) return {};
  const char* b = g_utf8_offset_to_pointer(s.c_str(), start);
  const char* e = g_utf8_offset_to_pointer(s.c_str(), end);
  return std::string(b, static_cast<std::size_t>(e - b));
}

// ---------------------------------------------------------------- roles, states

AtkRole RoleOf(TAccessibleRole role) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a role added later; the return after the switch covers values outside the enumeration.
  switch (role) {
    case TAccessibleRole::Unknown: return ATK_ROLE_UNKNOWN;
    case TAccessibleRole::Application: return ATK_ROLE_APPLICATION;
    case TAccessibleRole::Frame: return ATK_ROLE_FRAME;
    case TAccessibleRole::Panel: return ATK_ROLE_PANEL;
    case TAccessibleRole::Grouping: return ATK_ROLE_GROUPING;
    case TAccessibleRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case TAccessibleRole::Label: return ATK_ROLE_LABEL;
    case TAccessibleRole::Entry: return ATK_ROLE_ENTRY;
    case TAccessibleRole::MultiLineText: return ATK_ROLE_TEXT;
    case TAccessibleRole::ComboBox: return ATK_ROLE_COMBO_BOX;
    case TAccessibleRole::List: return ATK_ROLE_LIST;
    case TAccessibleRole::ListItem: return ATK_ROLE_LIST_ITEM;
    case TAccessibleRole::SpinButton: return ATK_ROLE_SPIN_BUTTON;
    case TAccessibleRole::PopupMenu: return ATK_ROLE_POPUP_MENU;
    case TAccessibleRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case TAccessibleRole::CheckMenuItem: return ATK_ROLE_CHECK_MENU_ITEM;
    case TAccessibleRole::RadioMenuItem: return ATK_ROLE_RADIO_MENU_ITEM;
    case TAccessibleRole::Separator: return ATK_ROLE_SEPARATOR;
    case TAccessibleRole::Table: return ATK_ROLE_TABLE;
    case TAccessibleRole::TableCell: return ATK_ROLE_TABLE_CELL;
    case TAccessibleRole::ColumnHeader: return ATK_ROLE_COLUMN_HEADER;
    case TAccessibleRole::ToolBar: return ATK_ROLE_TOOL_BAR;
  }
  return ATK_ROLE_UNKNOWN;
}

// One pair of matching states. One of ours may appear in several rows: asEnabled stands for both
// ENABLED and SENSITIVE, so disabling a control sends two state changes.
struct TStateMap {
  TAccessibleState Ours;
  AtkStateType Atk;
};
// Used in both directions of the conversation: RefStateSet answers from it and NotifyStates
// announces from it. A state missing here is neither reported nor announced.
constexpr TStateMap kStates[] = {
    {asEnabled, ATK_STATE_ENABLED},       {asEnabled, ATK_STATE_SENSITIVE},    {asFocusable, ATK_STATE_FOCUSABLE},
    {asFocused, ATK_STATE_FOCUSED},       {asSelectable, ATK_STATE_SELECTABLE}, {asSelected, ATK_STATE_SELECTED},
    {asCheckable, ATK_STATE_CHECKABLE},   {asChecked, ATK_STATE_CHECKED},      {asEditable, ATK_STATE_EDITABLE},
    {asReadOnly, ATK_STATE_READ_ONLY},    {asVisible, ATK_STATE_VISIBLE},      {asShowing, ATK_STATE_SHOWING},
    {asSingleLine, ATK_STATE_SINGLE_LINE}, {asMultiLine, ATK_STATE_MULTI_LINE}, {asActive, ATK_STATE_ACTIVE},
    {asExpandable, ATK_STATE_EXPANDABLE}, {asExpanded, ATK_STATE_EXPANDED},    {asDefault, ATK_STATE_DEFAULT},
};

// Tells readers each state that differs from what they last heard.
void NotifyStates(TAccessible* node) {
  // A node without an entry was never shown to a reader, so there is nothing to correct.
  auto it = State().Entries.find(node);
  if (it == State().Entries.end()) return;
  TEntry& e = it->second;
  TAccessibleStates now = node->States();
  if (now == e.States) return;
  TAccessibleStates was = e.States;
  // Stored before anything is emitted: a listener may come back into this code during the signal,
  // and a nested call must find no difference left, or it would announce the same change again.
  e.States = now;
  for (const TStateMap& m : kStates)
    if (was.Contains(m.Ours) != now.Contains(m.Ours))
      atk_object_notify_state_change(e.Object, m.Atk, now.Contains(m.Ours));
}

// The focus moved into another top-level window: readers hear the old one
// deactivated and the new one activated, as a window manager's switch.
void ActivateFrameOf(TAccessible* node) {
  TBridgeState& s = State();
  // Climbs from the node, which may itself be the frame, to the nearest Frame. A node with no
  // frame above it leaves the active frame as it was, and so does a move within the same frame.
  TAccessible* frame = node;
  while (frame && frame->Role() != TAccessibleRole::Frame) frame = frame->Parent();
  if (!frame || frame == s.ActiveFrame) return;
  if (s.ActiveFrame)
    if (AtkObject* old = Wrapped(s.ActiveFrame)) {
      // The state changes go out before the window signal, so a reader acting on "deactivate"
      // already knows the old frame's new states.
      NotifyStates(s.ActiveFrame);
      g_signal_emit_by_name(old, "deactivate");
    }
  s.ActiveFrame = frame;
  AtkObject* now = Wrap(frame);
  NotifyStates(frame);
  g_signal_emit_by_name(now, "activate");
}

// ---------------------------------------------------------------- AtkObject

G_DEFINE_TYPE(TLcAtkObject, lc_atk_object, ATK_TYPE_OBJECT)

const gchar* GetName(AtkObject* obj) {
  TEntry* e = EntryOf(obj);
  if (!e) return nullptr;
  // Asked of the node each time and stored in the entry, so the pointer handed to ATK does not
  // refer to a temporary.
  e->Name = NodeOf(obj)->Name();
  if (e->Name.empty() && NodeOf(obj)->Role() == TAccessibleRole::Application)
    e->Name = g_get_prgname() ? g_get_prgname() : "";
  return e->Name.c_str();
}

const gchar* GetDescription(AtkObject* obj) {
  TEntry* e = EntryOf(obj);
  if (!e) return nullptr;
  e->Description = NodeOf(obj)->Description();
  return e->Description.c_str();
}

AtkObject* GetParent(AtkObject* obj) {
  TAccessible* node = NodeOf(obj);
  // Returned without a reference of its own, as ATK's get_parent expects, unlike RefChild.
  // Wrapping the parent here lets a reader climb from a focused control to nodes it has not met
  // before.
  return node && node->Parent() ? Wrap(node->Parent()) : nullptr;
}

gint GetNChildren(AtkObject* obj) {
  TAccessible* node = NodeOf(obj);
  if (!node) return 0;
  TEntry* e = EntryOf(obj);
  // Remembers the count just given, because ChildrenChanged works out which children to add or
  // remove from what the reader was told last.
  e->Children = node->ChildCount();
  return e->Children;
}

AtkObject* RefChild(AtkObject* obj, gint i) {
  TAccessible* node = NodeOf(obj);
  TAccessible* child = node ? node->Child(i) : nullptr;
  // ATK's ref_child hands the caller a reference of its own, so one is added to the entry's.
  // Without it the reader's unref would release the entry's object.
  return child ? ATK_OBJECT(g_object_ref(Wrap(child))) : nullptr;
}

gint GetIndexInParent(AtkObject* obj) {
  TAccessible* node = NodeOf(obj);
  return node ? node->IndexInParent() : -1;
}

AtkRole GetRole(AtkObject* obj) {
  TAccessible* node = NodeOf(obj);
  return node ? RoleOf(node->Role()) : ATK_ROLE_INVALID;
}

AtkStateSet* RefStateSet(AtkObject* obj) {
  AtkStateSet* set = atk_state_set_new();
  TAccessible* node = NodeOf(obj);
  // A reader may keep the object long after its control is gone; DEFUNCT as the one state tells it
  // to drop the object.
  if (!node) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  TAccessibleStates s = node->States();
  for (const TStateMap& m : kStates)
    if (s.Contains(m.Ours)) atk_state_set_add_state(set, m.Atk);
  return set;
}

AtkAttributeSet* GetAttributes(AtkObject* obj) {
  TAccessible* node = NodeOf(obj);
  AtkAttributeSet* set = nullptr;
  if (!node) return set;
  for (const auto& [name, value] : node->Attributes()) {
    // The list and its strings are allocated with GLib because the caller frees them with ATK's
    // attribute-set function. Appending keeps the node's order.
    auto* a = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    a->name = g_strdup(name.c_str());
    a->value = g_strdup(value.c_str());
    set = g_slist_append(set, a);
  }
  return set;
}

AtkRelationSet* RefRelationSet(AtkObject* obj) {
  AtkRelationSet* set = atk_relation_set_new();
  TAccessible* node = NodeOf(obj);
  if (!node) return set;
  // Wraps the other end of the relation if need be, so that a label can be followed from its field
  // even when no reader has visited it.
  auto relate = [&](TAccessible* other, AtkRelationType type) {
    if (!other) return;
    AtkObject* target = Wrap(other);
    atk_relation_set_add_relation_by_type(set, type, target);
  };
  relate(node->LabelledBy(), ATK_RELATION_LABELLED_BY);
  relate(node->LabelFor(), ATK_RELATION_LABEL_FOR);
  return set;
}

void lc_atk_object_init(TLcAtkObject* self) { self->Node = nullptr; }

void lc_atk_object_class_init(TLcAtkObjectClass* klass) {
  // Sets the method table of the base type. The types TypeFor registers have no class initializer
  // of their own and get these methods through GObject's copying of the parent class.
  AtkObjectClass* k = ATK_OBJECT_CLASS(klass);
  k->get_name = GetName;
  k->get_description = GetDescription;
  k->get_parent = GetParent;
  k->get_n_children = GetNChildren;
  k->ref_child = RefChild;
  k->get_index_in_parent = GetIndexInParent;
  k->get_role = GetRole;
  k->ref_state_set = RefStateSet;
  k->get_attributes = GetAttributes;
  k->ref_relation_set = RefRelationSet;
}

// ---------------------------------------------------------------- AtkComponent

void GetExtents(AtkComponent* c, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
  *x = *y = *w = *h = 0;
  // A defunct object keeps the zero rectangle set above.
  TAccessible* node = NodeOf(c);
  if (!node) return;
  TRect r = node->ScreenBounds();
  // The origin to subtract, left at 0,0 for screen coordinates. A node at 110,220 in a window at
  // 100,200 is reported at 10,20 for ATK_XY_WINDOW. For ATK_XY_PARENT a node without a parent
  // keeps its screen position.
  int ox = 0, oy = 0;
  if (type == ATK_XY_WINDOW) {
    // Relative to the top-level window: the topmost node with bounds.
    TAccessible* top = node;
    while (top->Parent() && top->Parent()->Role() != TAccessibleRole::Application) top = top->Parent();
    ox = top->ScreenBounds().Left;
    oy = top->ScreenBounds().Top;
  } else if (type == ATK_XY_PARENT && node->Parent()) {
    ox = node->Parent()->ScreenBounds().Left;
    oy = node->Parent()->ScreenBounds().Top;
  }
  *x = r.Left - ox;
  *y = r.Top - oy;
  *w = r.Width();
  *h = r.Height();
}

gboolean GrabFocus(AtkComponent* c) {
  TAccessible* node = NodeOf(c);
  auto* w = node ? dynamic_cast<TWinControl*>(node->Control()) : nullptr;
  if (!w || !w->CanFocus()) return FALSE;
  // The focus is moved later, in Pump, since SetFocus can run handlers of the program. TRUE
  // therefore means accepted, not done, and CanFocus is asked again because the control may have
  // been disabled or hidden meanwhile.
  Defer(node, [](TAccessible* n) {
    if (auto* win = dynamic_cast<TWinControl*>(n->Control()); win && win->CanFocus()) win->SetFocus();
  });
  return TRUE;
}

void ComponentInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkComponentIface*>(g);
  iface->get_extents = GetExtents;
  iface->grab_focus = GrabFocus;
}

// ---------------------------------------------------------------- AtkAction

gboolean DoAction(AtkAction* a, gint i) {
  TAccessible* node = NodeOf(a);
  // The index is checked here so that the reader gets an honest FALSE at once; the action itself
  // runs after the reply.
  if (!node || i < 0 || i >= static_cast<int>(node->Actions().size())) return FALSE;
  Defer(node, [i](TAccessible* n) { n->DoAction(i); });
  return TRUE;
}

gint GetNActions(AtkAction* a) {
  TAccessible* node = NodeOf(a);
  return node ? static_cast<gint>(node->Actions().size()) : 0;
}

const gchar* GetActionName(AtkAction* a, gint i) {
  TEntry* e = EntryOf(a);
  if (!e) return nullptr;
  // The whole list is copied into the entry, so the name returned lasts until the next question
  // about this object's action names. The same function serves the plain and the localized name.
  e->Actions = NodeOf(a)->Actions();
  return i >= 0 && i < static_cast<int>(e->Actions.size()) ? e->Actions[static_cast<std::size_t>(i)].c_str() : nullptr;
}

const gchar* GetActionDescription(AtkAction*, gint) { return ""; }

void ActionInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkActionIface*>(g);
  iface->do_action = DoAction;
  iface->get_n_actions = GetNActions;
  iface->get_name = GetActionName;
  iface->get_localized_name = GetActionName;
  iface->get_description = GetActionDescription;
}

// ---------------------------------------------------------------- AtkText

std::string TextOf(gpointer t) {
  // The common source for the text methods below. A defunct object reads as an empty text, which
  // gives them zero counts and empty strings without checks of their own.
  TAccessible* node = NodeOf(t);
  return node ? node->GetText() : std::string();
}

// ATK's caller frees the result with g_free, hence g_strdup instead of a string kept in the entry.
gchar* GetText(AtkText* t, gint start, gint end) { return g_strdup(Chars(TextOf(t), start, end).c_str()); }
gint GetCharacterCount(AtkText* t) { return CharCount(TextOf(t)); }
gunichar GetCharacterAtOffset(AtkText* t, gint offset) {
  // An offset at or past the end gives an empty string, and so the character 0.
  std::string c = Chars(TextOf(t), offset, offset + 1);
  return c.empty() ? 0 : g_utf8_get_char(c.c_str());
}
gint GetCaretOffset(AtkText* t) {
  TAccessible* node = NodeOf(t);
  return node ? node->CaretOffset() : 0;
}
gboolean SetCaretOffset(AtkText* t, gint offset) {
  TAccessible* node = NodeOf(t);
  // Done inside the reply, unlike the text edits, so the result is the node's own answer.
  return node && node->SetCaretOffset(offset);
}
gint GetNSelections(AtkText* t) {
  TAccessible* node = NodeOf(t);
  int s = 0, e = 0;
  // The controls have at most one selection: the count is 0 or 1, and the other selection methods
  // accept index 0 alone.
  return node && node->GetSelection(s, e) ? 1 : 0;
}
gchar* GetSelection(AtkText* t, gint n, gint* start, gint* end) {
  *start = *end = 0;
  TAccessible* node = NodeOf(t);
  if (!node || n != 0 || !node->GetSelection(*start, *end)) return nullptr;
  return g_strdup(Chars(node->GetText(), *start, *end).c_str());
}
gboolean SetSelection(AtkText* t, gint n, gint start, gint end) {
  TAccessible* node = NodeOf(t);
  return node && n == 0 && node->SetSelection(start, end);
}
gboolean AddSelection(AtkText* t, gint start, gint end) { return SetSelection(t, 0, start, end); }
gboolean RemoveSelection(AtkText* t, gint n) {
  TAccessible* node = NodeOf(t);
  // There is no separate call to drop a selection; the caret is set to where it already stands
  // instead.
  return node && n == 0 && node->SetCaretOffset(node->CaretOffset());
}

// The character, word or whole line around an offset; the controls' texts
// are one line (a memo's lines are split at line breaks).
gchar* GetStringAtOffset(AtkText* t, gint offset, AtkTextGranularity g, gint* start, gint* end) {
  const std::string text = TextOf(t);
  const int n = CharCount(text);
  // An offset equal to n is allowed: it is the caret's place after the last character, and for
  // character granularity gives an empty string.
  offset = std::max(0, std::min(offset, n));
  auto at = [&](int i) { return Chars(text, i, i + 1); };
  auto isBreak = [&](int i, bool word) {
    std::string c = at(i);
    return c == "\n" || (word && (c == " " || c == "\t"));
  };
  int s = offset, e = offset;
  if (g == ATK_TEXT_GRANULARITY_CHAR) {
    e = std::min(n, offset + 1);
  } else {
    // Every granularity other than character and word is treated as a line, so sentences and
    // paragraphs also end at line breaks alone.
    const bool word = g == ATK_TEXT_GRANULARITY_WORD;
    while (s > 0 && !isBreak(s - 1, word)) --s;
    while (e < n && !isBreak(e, word)) ++e;
    // In "ab cd", offsets 0 to 2 all give "ab " with the range 0 to 3, and offsets 3 to 5 give
    // "cd" with 3 to 5. The ranges join without gaps, so a reader stepping from one end to the
    // next offset misses nothing.
    if (e < n) ++e;  // the break belongs to the unit before it
  }
  *start = s;
  *end = e;
  return g_strdup(Chars(text, s, e).c_str());
}

void GetCharacterExtents(AtkText* t, gint, gint* x, gint* y, gint* w, gint* h, AtkCoordType type) {
  // Characters have no rectangles of their own here: whatever the offset, the answer is the whole
  // control's extents.
  GetExtents(ATK_COMPONENT(t), x, y, w, h, type);
}

void TextInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkTextIface*>(g);
  iface->get_text = GetText;
  iface->get_character_count = GetCharacterCount;
  iface->get_character_at_offset = GetCharacterAtOffset;
  iface->get_caret_offset = GetCaretOffset;
  iface->set_caret_offset = SetCaretOffset;
  iface->get_n_selections = GetNSelections;
  iface->get_selection = GetSelection;
  iface->set_selection = SetSelection;
  iface->add_selection = AddSelection;
  iface->remove_selection = RemoveSelection;
  iface->get_string_at_offset = GetStringAtOffset;
  iface->get_character_extents = GetCharacterExtents;
}

// ---------------------------------------------------------------- AtkEditableText

void ReplaceText(gpointer t, std::function<std::string(const std::string&)> edit) {
  TAccessible* node = NodeOf(t);
  if (!node) return;
  // The edit is a function of the old text, which is read when the job runs. Several edits queued
  // before one Pump thus build on each other in order and none overwrites the one before.
  Defer(node, [edit](TAccessible* n) { n->SetText(edit(n->GetText())); });
}

void SetTextContents(AtkEditableText* t, const gchar* s) {
  std::string text = s ? s : "";
  ReplaceText(t, [text](const std::string&) { return text; });
}
void InsertText(AtkEditableText* t, const gchar* s, gint length, gint* position) {
  // The length counts bytes, and a negative one means that the text ends at its NUL. The copy is
  // needed because the reader's buffer is not ours once the call returns.
  std::string add = s ? std::string(s, length < 0 ? std::strlen(s) : static_cast<std::size_t>(length)) : "";
  // The insertion point is saved before the position is advanced. The caller gets the new position
  // immediately, though the text changes later: inserting "é" at 2 returns 3, one character
  // although it is two bytes.
  int at = *position;
  *position += CharCount(add);
  ReplaceText(t, [add, at](const std::string& old) { return Chars(old, 0, at) + add + Chars(old, at, -1); });
}
void DeleteText(AtkEditableText* t, gint start, gint end) {
  ReplaceText(t, [start, end](const std::string& old) { return Chars(old, 0, start) + Chars(old, end, -1); });
}

void EditableTextInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkEditableTextIface*>(g);
  iface->set_text_contents = SetTextContents;
  iface->insert_text = InsertText;
  iface->delete_text = DeleteText;
}

// ---------------------------------------------------------------- AtkValue

void GetValueAndText(AtkValue* v, gdouble* value, gchar** text) {
  TAccessible* node = NodeOf(v);
  *value = node ? node->Value() : 0;
  // The text may be a null pointer when the caller wants the number alone. What is returned
  // belongs to the caller.
  if (text) *text = node ? g_strdup(node->GetText().c_str()) : nullptr;
}
AtkRange* GetRange(AtkValue* v) {
  TAccessible* node = NodeOf(v);
  // A new range for the caller to free; the third argument, a description, is left out.
  return node ? atk_range_new(node->MinimumValue(), node->MaximumValue(), nullptr) : nullptr;
}
gdouble GetIncrement(AtkValue*) { return 1; }
void SetValue(AtkValue* v, const gdouble value) {
  if (TAccessible* node = NodeOf(v)) Defer(node, [value](TAccessible* n) { n->SetValue(value); });
}
// The calls of older readers.
void GetCurrentValue(AtkValue* v, GValue* out) {
  TAccessible* node = NodeOf(v);
  // The older interface passes a GValue that has to be given its type before a number can be
  // stored in it. A defunct object still gets a valid double, 0.
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, node ? node->Value() : 0);
}
void GetMinimumValue(AtkValue* v, GValue* out) {
  TAccessible* node = NodeOf(v);
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, node ? node->MinimumValue() : 0);
}
void GetMaximumValue(AtkValue* v, GValue* out) {
  TAccessible* node = NodeOf(v);
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, node ? node->MaximumValue() : 0);
}
gboolean SetCurrentValue(AtkValue* v, const GValue* value) {
  // Readers may send either an integer or a double; other types are refused, because reading a
  // GValue as the wrong type is an error in GLib.
  if (!G_VALUE_HOLDS_DOUBLE(value) && !G_VALUE_HOLDS_INT(value)) return FALSE;
  SetValue(v, G_VALUE_HOLDS_DOUBLE(value) ? g_value_get_double(value) : g_value_get_int(value));
  return TRUE;
}

void ValueInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkValueIface*>(g);
  iface->get_value_and_text = GetValueAndText;
  iface->get_range = GetRange;
  iface->get_increment = GetIncrement;
  iface->set_value = SetValue;
  iface->get_current_value = GetCurrentValue;
  iface->get_minimum_value = GetMinimumValue;
  iface->get_maximum_value = GetMaximumValue;
  iface->set_current_value = SetCurrentValue;
}

// ---------------------------------------------------------------- AtkTable

AtkObject* RefAt(AtkTable* t, gint row, gint col) {
  TAccessible* node = NodeOf(t);
  // A position without a cell gives nullptr, which is passed on as no object. As with RefChild,
  // the caller receives its own reference.
  TAccessible* cell = node ? node->Cell(row, col) : nullptr;
  return cell ? ATK_OBJECT(g_object_ref(Wrap(cell))) : nullptr;
}
gint GetNRows(AtkTable* t) {
  TAccessible* node = NodeOf(t);
  return node ? node->RowCount() : 0;
}
gint GetNColumns(AtkTable* t) {
  TAccessible* node = NodeOf(t);
  return node ? node->ColumnCount() : 0;
}
gint GetIndexAt(AtkTable* t, gint row, gint col) {
  TAccessible* node = NodeOf(t);
  TAccessible* cell = node ? node->Cell(row, col) : nullptr;
  // The index is the one RefChild takes, so GetIndexAt and the two functions after it translate
  // between grid positions and child numbers.
  return cell ? cell->IndexInParent() : -1;
}
gint GetRowAtIndex(AtkTable* t, gint index) {
  TAccessible* node = NodeOf(t);
  int row = -1, col = -1;
  // The child is looked up first because an index from a reader may be out of range; row and
  // column then stay at -1.
  if (node && node->Child(index)) node->CellPosition(node->Child(index), row, col);
  return row;
}
gint GetColumnAtIndex(AtkTable* t, gint index) {
  TAccessible* node = NodeOf(t);
  int row = -1, col = -1;
  if (node && node->Child(index)) node->CellPosition(node->Child(index), row, col);
  return col;
}
const gchar* GetColumnDescription(AtkTable* t, gint col) {
  TEntry* e = EntryOf(t);
  if (!e) return nullptr;
  // The map entry is made or refreshed on each question, and its string stays in place while other
  // columns are added.
  e->Headers[col] = NodeOf(t)->ColumnHeader(col);
  return e->Headers[col].c_str();
}
gboolean IsSelected(AtkTable* t, gint row, gint col) {
  TAccessible* node = NodeOf(t);
  TAccessible* cell = node ? node->Cell(row, col) : nullptr;
  return cell && cell->States().Contains(asSelected);
}

void TableInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkTableIface*>(g);
  iface->ref_at = RefAt;
  iface->get_n_rows = GetNRows;
  iface->get_n_columns = GetNColumns;
  iface->get_index_at = GetIndexAt;
  iface->get_row_at_index = GetRowAtIndex;
  iface->get_column_at_index = GetColumnAtIndex;
  iface->get_column_description = GetColumnDescription;
  iface->is_selected = IsSelected;
}

// A day cell knows its row and column and its table.
gboolean CellGetPosition(AtkTableCell* c, gint* row, gint* col) {
  TAccessible* node = NodeOf(c);
  *row = *col = -1;
  // The table does the work: the cell asks its parent where it stands. Without a parent, row and
  // column stay -1 and the result is FALSE.
  return node && node->Parent() && node->Parent()->CellPosition(node, *row, *col);
}
AtkObject* CellGetTable(AtkTableCell* c) {
  TAccessible* node = NodeOf(c);
  return node && node->Parent() ? ATK_OBJECT(g_object_ref(Wrap(node->Parent()))) : nullptr;
}

void TableCellInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkTableCellIface*>(g);
  iface->get_position = CellGetPosition;
  iface->get_table = CellGetTable;
}

// ---------------------------------------------------------------- AtkSelection

gboolean SelectChild(AtkSelection* sel, gint i) {
  TAccessible* node = NodeOf(sel);
  // Checked now for the reply, while the selection itself waits for Pump, where it may fire the
  // control's handlers.
  if (!node || !node->Child(i)) return FALSE;
  Defer(node, [i](TAccessible* n) { n->SelectChild(i); });
  return TRUE;
}
AtkObject* RefSelectedChild(AtkSelection* sel, gint i) {
  TAccessible* node = NodeOf(sel);
  // There is one selected child at most, so index 0 is the only one that can have an answer.
  TAccessible* selected = node && i == 0 ? node->SelectedChild() : nullptr;
  return selected ? ATK_OBJECT(g_object_ref(Wrap(selected))) : nullptr;
}
gint SelectedChildCount(AtkSelection* sel) {
  TAccessible* node = NodeOf(sel);
  return node && node->SelectedChild() ? 1 : 0;
}
gboolean ChildSelected(AtkSelection* sel, gint i) {
  TAccessible* node = NodeOf(sel);
  return node && node->SelectedChild() && node->SelectedChild() == node->Child(i);
}

void SelectionInit(gpointer g, gpointer) {
  auto* iface = static_cast<AtkSelectionIface*>(g);
  iface->add_selection = SelectChild;
  iface->ref_selection = RefSelectedChild;
  iface->get_selection_count = SelectedChildCount;
  iface->is_child_selected = ChildSelected;
}

// AtkWindow consists of signals and has no methods to fill in, but a type must carry the interface
// before "activate", "create" and their like can be emitted on it.
void WindowInit(gpointer, gpointer) {}

// ---------------------------------------------------------------- types by features

enum TTypeBit {
  tbAction = 1,
  tbText = 2,
  tbEditable = 4,
  tbValue = 8,
  tbTable = 16,
  tbWindow = 32,
  tbCell = 64,
  tbSelection = 128
};

GType TypeFor(unsigned mask) {
  // GObject types cannot be unregistered and their names must be unique, so each combination is
  // registered once and then reused for the life of the process.
  static std::map<unsigned, GType> types;
  if (auto it = types.find(mask); it != types.end()) return it->second;
  // A node with action, text, editable text and value has the mask 1 + 2 + 4 + 8 = 15 and gets the
  // type "LcAccessible15". Readers see exactly the interfaces its features support, where one
  // common type would claim them all.
  const std::string name = "LcAccessible" + std::to_string(mask);
  GTypeInfo info{};
  info.class_size = sizeof(TLcAtkObjectClass);
  info.instance_size = sizeof(TLcAtkObject);
  // Interfaces have to be added before the first object of the type is made, which is why the type
  // is completed here and only then stored and returned.
  GType type = g_type_register_static(lc_atk_object_get_type(), name.c_str(), &info, GTypeFlags(0));
  auto add = [&](GType iface, GInterfaceInitFunc init) {
    GInterfaceInfo i{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &i);
  };
  add(ATK_TYPE_COMPONENT, ComponentInit);
  if (mask & tbAction) add(ATK_TYPE_ACTION, ActionInit);
  if (mask & tbText) add(ATK_TYPE_TEXT, TextInit);
  if (mask & tbEditable) add(ATK_TYPE_EDITABLE_TEXT, EditableTextInit);
  if (mask & tbValue) add(ATK_TYPE_VALUE, ValueInit);
  if (mask & tbTable) add(ATK_TYPE_TABLE, TableInit);
  if (mask & tbWindow) add(ATK_TYPE_WINDOW, WindowInit);
  if (mask & tbCell) add(ATK_TYPE_TABLE_CELL, TableCellInit);
  if (mask & tbSelection) add(ATK_TYPE_SELECTION, SelectionInit);
  types[mask] = type;
  return type;
}

unsigned MaskOf(TAccessible* node) {
  TAccessibleFeatures f = node->Features();
  unsigned mask = 0;
  if (f.Contains(afAction)) mask |= tbAction;
  if (f.Contains(afText)) mask |= tbText;
  if (f.Contains(afEditableText)) mask |= tbEditable;
  if (f.Contains(afValue)) mask |= tbValue;
  if (f.Contains(afTable)) mask |= tbTable;
  if (f.Contains(afSelection)) mask |= tbSelection;
  // These two follow from the role, not from the features: window signals belong to frames, and a
  // position in a table to table cells.
  if (node->Role() == TAccessibleRole::Frame) mask |= tbWindow;
  if (node->Role() == TAccessibleRole::TableCell) mask |= tbCell;
  return mask;
}

AtkObject* Wrap(TAccessible* node) {
  TBridgeState& s = State();
  // One object per node for as long as the node lives, so readers can compare objects by identity.
  if (auto it = s.Entries.find(node); it != s.Entries.end()) return it->second.Object;
  // The interfaces are fixed at this moment from the node's features; features gained later do not
  // change the object's type.
  auto* object = static_cast<TLcAtkObject*>(g_object_new(TypeFor(MaskOf(node)), nullptr));
  object->Node = node;
  TEntry& e = s.Entries[node];
  e.Object = ATK_OBJECT(object);
  // The snapshot starts at the node's present state, so a new object has no differences to
  // announce until something changes.
  e.States = node->States();
  e.Children = node->ChildCount();
  if (node->Features().Contains(afText)) e.Text = node->GetText();
  atk_object_initialize(e.Object, nullptr);
  e.Object->role = RoleOf(node->Role());
  return e.Object;
}

// Looks up without creating, for events that matter only to readers who already know the node.
AtkObject* Wrapped(TAccessible* node) {
  auto it = State().Entries.find(node);
  return it == State().Entries.end() ? nullptr : it->second.Object;
}

// The node went (or the bridge stops): the object answers as defunct from now on.
void Forget(TAccessible* node) {
  TBridgeState& s = State();
  auto it = s.Entries.find(node);
  if (it == s.Entries.end()) return;
  AtkObject* object = it->second.Object;
  // The link is cut and the entry erased before any signal goes out, so a listener that asks the
  // object something in reply gets defunct answers and does not reach the dying node.
  reinterpret_cast<TLcAtkObject*>(object)->Node = nullptr;
  s.Entries.erase(it);
  if (s.Focused == node) s.Focused = nullptr;
  if (s.ActiveFrame == node) s.ActiveFrame = nullptr;
  // Queued jobs are marked instead of erased; Pump skips those without a node. Jobs Pump has
  // already taken out of the queue are caught there by its look into Entries.
  for (auto& d : s.Deferred)
    if (d.first == node) d.first = nullptr;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  // Last, because the signal above still needs the object. It lives on if a reader holds a
  // reference.
  g_object_unref(object);
}

// ---------------------------------------------------------------- the toolkit glue

AtkObject* GetRoot() { return Wrap(ApplicationAccessible()); }
const gchar* GetToolkitName() { return "LitCalendars"; }
const gchar* GetToolkitVersion() { return "1.0"; }

// The bridge asks for events by "toolkit:type:signal" ("Gtk:AtkObject:
// state-change") or "window:create"; each becomes an emission hook.
guint AddGlobalEventListener(GSignalEmissionHook listener, const gchar* eventType) {
  // At most three parts: "Gtk:AtkObject:state-change" gives the type AtkObject and the signal
  // state-change, the toolkit's name being ignored, and "window:create" gives AtkWindow and
  // create. Other forms leave the type empty and end in 0.
  gchar** parts = g_strsplit(eventType, ":", 3);
  const guint n = g_strv_length(parts);
  std::string typeName, signal;
  if (n == 3) {
    typeName = parts[1];
    signal = parts[2];
  } else if (n == 2 && std::strcmp(parts[0], "window") == 0) {
    typeName = "AtkWindow";
    signal = parts[1];
  }
  g_strfreev(parts);
  // The lookup by name finds only types already registered, which is why StartAtk ensures them
  // before the adaptor starts.
  GType type = typeName.empty() ? 0 : g_type_from_name(typeName.c_str());
  guint signalId = type ? g_signal_lookup(signal.c_str(), type) : 0;
  if (!signalId) return 0;
  // The hook gets its own copy of the event's name as its data, and GLib frees it with g_free when
  // the hook is removed.
  gulong hook = g_signal_add_emission_hook(signalId, 0, listener, g_strdup(eventType), g_free);
  TBridgeState& s = State();
  guint id = s.NextListener++;
  s.Listeners[id] = {signalId, hook};
  return id;
}

void RemoveGlobalEventListener(guint id) {
  TBridgeState& s = State();
  auto it = s.Listeners.find(id);
  if (it == s.Listeners.end()) return;
  g_signal_remove_emission_hook(it->second.first, it->second.second);
  s.Listeners.erase(it);
}

// An accessibility bus can be reached without starting anything that is
// not there: a reader gave its address, or the session bus has (or can
// start) the service that hands it out.
bool BusAvailable() {
  // The checks run from cheap to costly: two environment variables first, and a connection to the
  // session bus only when neither has settled the matter.
  if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0) return false;
  if (const char* a11y = std::getenv("AT_SPI_BUS_ADDRESS"); a11y && *a11y) return true;
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (!session || !*session) return false;
  GError* error = nullptr;
  // A private connection and not the shared one, so that it can be closed again below without
  // affecting other users of the session bus in this process.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      session,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  // Calls the bus daemon itself and waits at most 1000 ms for it. A failure gives nullptr and
  // clears the error, so that the next call starts with an empty one, as GLib requires.
  auto ask = [&](const char* method, GVariant* args, const char* type) {
    GVariant* r = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", method, args, G_VARIANT_TYPE(type),
                                              G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, &error);
    g_clear_error(&error);
    return r;
  };
  bool found = false;
  // First whether the service is running; if it is not, the list of activatable names tells
  // whether the bus could start it. Neither question starts it.
  if (GVariant* r = ask("NameHasOwner", g_variant_new("(s)", "org.a11y.Bus"), "(b)")) {
    gboolean owned = FALSE;
    g_variant_get(r, "(b)", &owned);
    found = owned;
    g_variant_unref(r);
  }
  if (!found)
    if (GVariant* r = ask("ListActivatableNames", nullptr, "(as)")) {
      GVariantIter* names = nullptr;
      const gchar* name = nullptr;
      g_variant_get(r, "(as)", &names);
      while (g_variant_iter_loop(names, "&s", &name))
        if (std::strcmp(name, "org.a11y.Bus") == 0) found = true;
      g_variant_iter_free(names);
      g_variant_unref(r);
    }
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return found;
}

bool StartAtk() {
  TBridgeState& s = State();
  if (s.AtkReady) return true;
  if (!g_get_prgname()) g_set_prgname(program_invocation_short_name);
  // The interface types the bridge names in its listeners must exist first.
  for (GType t : {ATK_TYPE_OBJECT, ATK_TYPE_COMPONENT, ATK_TYPE_ACTION, ATK_TYPE_TEXT, ATK_TYPE_EDITABLE_TEXT,
                  ATK_TYPE_VALUE, ATK_TYPE_TABLE, ATK_TYPE_TABLE_CELL, ATK_TYPE_WINDOW, ATK_TYPE_SELECTION,
                  ATK_TYPE_DOCUMENT, ATK_TYPE_HYPERTEXT})
    g_type_ensure(t);
  // The class reference is deliberately kept: these are the hooks through which ATK finds the
  // toolkit, and they have to stay for the process. They must be in place before the adaptor
  // starts, since it asks for the root and adds its listeners.
  auto* util = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  util->get_root = GetRoot;
  util->get_toolkit_name = GetToolkitName;
  util->get_toolkit_version = GetToolkitVersion;
  util->add_global_event_listener = AddGlobalEventListener;
  util->remove_global_event_listener = RemoveGlobalEventListener;
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
  // Set after success alone, so a failed start leaves the bridge off and a later StartIfAvailable
  // tries again.
  s.AtkReady = true;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- the bridge

std::unique_ptr<TAccessibilityBridge> TAccessibilityBridge::StartIfAvailable() {
  TBridgeState& s = State();
  // One listener at a time: nullptr is returned if a bridge is attached or something else already
  // listens, and also when no bus can be reached. Callers have to expect it.
  if (s.Attached || GetAccessibilityListener()) return nullptr;
  // Once ATK is up the bus is not probed again, so a bridge started after an earlier one was
  // destroyed skips the waiting.
  if (!s.AtkReady && (!BusAvailable() || !StartAtk())) return nullptr;
  std::unique_ptr<TAccessibilityBridge> bridge(new TAccessibilityBridge());
  s.Attached = true;
  SetAccessibilityListener(bridge.get());
  // Answers what is already pending, now that events and requests can both be served.
  bridge->Pump();
  return bridge;
}

TAccessibilityBridge::~TAccessibilityBridge() {
  TBridgeState& s = State();
  // Stops the events first, and only if the listener is still this bridge, so that another one's
  // registration is not removed.
  if (GetAccessibilityListener() == this) SetAccessibilityListener(nullptr);
  // The ATK side stays for the process; the nodes it shows do not.
  while (!s.Entries.empty()) Forget(s.Entries.begin()->first);
  s.Deferred.clear();
  s.Attached = false;
  // Gives GLib a turn, so that the defunct notices just emitted can leave.
  Pump();
}

bool TAccessibilityBridge::Pump() {
  TBridgeState& s = State();
  if (!s.AtkReady) return false;
  // Bounded, so that a reader flooding the bus cannot starve the controls.
  bool answered = false;
  // Does not block: it stops as soon as nothing is ready. Anything the context dispatched counts
  // as a request and moves the time ReaderActive looks at.
  for (int i = 0; i < 200 && g_main_context_iteration(nullptr, FALSE); ++i) answered = true;
  if (answered) FLastRequest = std::chrono::steady_clock::now();
  std::vector<std::pair<TAccessible*, std::function<void(TAccessible*)>>> work;
  // Swapped out before running, because a job may run handlers that queue more work, and growing
  // the vector under the loop would break it. Such new work waits for the next Pump.
  work.swap(s.Deferred);
  bool ran = false;
  for (auto& [node, job] : work)
    if (node && s.Entries.count(node)) {
      job(node);
      ran = true;
    }
  // Tells whether jobs ran, which may have changed controls, and not whether readers were
  // answered.
  return ran;
}

bool TAccessibilityBridge::WaitWith(int fd, int timeoutMs) {
  GMainContext* context = g_main_context_default();
  // Preparing and polling a context requires owning it. If ATK is not up or another thread owns
  // the context, the result is an immediate false without waiting for fd.
  if (!State().AtkReady || !g_main_context_acquire(context)) return false;
  gint priority = 0;
  g_main_context_prepare(context, &priority);
  std::vector<GPollFD> fds(8);
  gint sourceTimeout = -1;
  for (;;) {
    // The query returns how many descriptors it needs, even if the array was too small. With 12
    // needed and room for 8 the array grows to 12 and the query is repeated; with 3 it shrinks to
    // 3.
    const gint n = g_main_context_query(context, priority, &sourceTimeout, fds.data(), static_cast<gint>(fds.size()));
    if (n <= static_cast<gint>(fds.size())) {
      fds.resize(static_cast<std::size_t>(n));
      break;
    }
    fds.resize(static_cast<std::size_t>(n));
  }
  // The caller's descriptor rides along as the last element, so one poll wakes for either side. It
  // is taken off again before g_main_context_check, which must see the context's own descriptors
  // only.
  fds.push_back(GPollFD{fd, G_IO_IN | G_IO_HUP | G_IO_ERR, 0});
  int timeout = timeoutMs;
  // A negative value means no limit on either side, and otherwise the shorter wait wins: -1 with a
  // source due in 40 ms waits 40, 20 with 40 waits 20, and 100 with a source ready now waits 0.
  if (sourceTimeout >= 0 && (timeout < 0 || sourceTimeout < timeout)) timeout = sourceTimeout;
  g_poll(fds.data(), static_cast<guint>(fds.size()), timeout);
  const bool ready = fds.back().revents != 0;
  fds.pop_back();
  // Requests are answered here, but the work they queue stays in Deferred until the next Pump. The
  // result concerns fd alone, so a wake-up for the bus gives false.
  if (g_main_context_check(context, priority, fds.data(), static_cast<gint>(fds.size())))
    g_main_context_dispatch(context);
  g_main_context_release(context);
  return ready;
}

bool TAccessibilityBridge::ReaderActive() const {
  // A reader counts as active for 250 ms after Pump last dispatched something.
  return std::chrono::steady_clock::now() - FLastRequest < std::chrono::milliseconds(250);
}

void TAccessibilityBridge::AccessibleEvent(TAccessible* node, TAccessibleEvent event) {
  TBridgeState& s = State();
  // Handled before anything else, because the code below could otherwise wrap or question a node
  // that is going away.
  if (event == TAccessibleEvent::Destroyed) return Forget(node);
  // Nodes no reader has seen need no news, except the ones readers find by
  // their events: a focus, an opened window or menu.
  const bool announces = event == TAccessibleEvent::Focus || event == TAccessibleEvent::WindowCreated ||
                         event == TAccessibleEvent::MenuOpened;
  AtkObject* object = announces ? Wrap(node) : Wrapped(node);
  if (!object) return;
  switch (event) {
    case TAccessibleEvent::Focus:
      // Whatever readers last heard as focused hears that it is no more
      // (also a focus that came before the bridge started).
      if (s.Focused && s.Focused != node) NotifyStates(s.Focused);
      // States are compared with the recorded ones, so this looks for nodes whose last news was
      // "focused", whatever s.Focused says.
      for (auto& [other, entry] : s.Entries)
        if (other != node && entry.States.Contains(asFocused)) NotifyStates(other);
      s.Focused = node;
      // The window comes before the control, so that readers hear the new window activated and
      // then what is focused in it.
      ActivateFrameOf(node);
      NotifyStates(node);
      // A focused grid reads out its selected day, as a tree view its row.
      if (TAccessible* selected = node->SelectedChild()) {
        AtkObject* cell = Wrap(selected);
        NotifyStates(selected);
        g_signal_emit_by_name(object, "active-descendant-changed", cell);
      }
      // Readers that listen for focus events rather than the focused state
      // hear it through the focus tracker, deprecated but still the bridge's.
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      atk_focus_tracker_notify(object);
      G_GNUC_END_IGNORE_DEPRECATIONS
      break;
    case TAccessibleEvent::NameChanged:
      g_object_notify(G_OBJECT(object), "accessible-name");
      g_object_notify(G_OBJECT(object), "accessible-description");
      break;
    case TAccessibleEvent::StateChanged: {
      // Enabled and visible pass down to the children: every node readers
      // know hears what changed for it.
      std::vector<TAccessible*> known;
      // The nodes are copied out first: a listener may cause new nodes to be wrapped during a
      // signal, which would upset a loop over the map. NotifyStates looks each one up again and
      // passes over those forgotten meanwhile.
      for (auto& [other, entry] : s.Entries) known.push_back(other);
      for (TAccessible* other : known) NotifyStates(other);
      break;
    }
    case TAccessibleEvent::TextChanged: {
      TEntry& e = s.Entries[node];
      if (node->Features().Contains(afText)) {
        std::string now = node->GetText();
        if (now != e.Text) {
          std::string was = e.Text;
          e.Text = now;
          // The change is reported as the whole old text removed and the whole new one inserted,
          // not as a minimal difference. From "ab" to "abc" readers hear a removal of 2 characters
          // at 0 and an insertion of 3; an empty side is left out.
          if (!was.empty()) g_signal_emit_by_name(object, "text-remove::system", 0, CharCount(was), was.c_str());
          if (!now.empty()) g_signal_emit_by_name(object, "text-insert::system", 0, CharCount(now), now.c_str());
        }
      } else {
        g_object_notify(G_OBJECT(object), "accessible-name");  // a caption is the name
      }
      // Editing the text of such a control can also change its number, so both are announced.
      if (node->Features().Contains(afValue)) g_object_notify(G_OBJECT(object), "accessible-value");
      break;
    }
    case TAccessibleEvent::CaretMoved:
      if (node->Features().Contains(afText)) g_signal_emit_by_name(object, "text-caret-moved", node->CaretOffset());
      break;
    case TAccessibleEvent::ValueChanged: g_object_notify(G_OBJECT(object), "accessible-value"); break;
    case TAccessibleEvent::SelectionChanged: {
      // The grid's month may have changed with the day: its name, every
      // cell's date and the selection move together.
      g_object_notify(G_OBJECT(object), "accessible-name");
      for (int i = 0; i < node->ChildCount(); ++i)
        if (TAccessible* child = node->Child(i); AtkObject* c = Wrapped(child)) {
          g_object_notify(G_OBJECT(c), "accessible-name");
          g_object_notify(G_OBJECT(c), "accessible-description");
          NotifyStates(child);
        }
      if (TAccessible* selected = node->SelectedChild()) {
        // The selected cell is wrapped even if unknown, because the signal has to carry an object
        // for the reader to speak.
        AtkObject* cell = Wrap(selected);
        NotifyStates(selected);
        g_signal_emit_by_name(object, "active-descendant-changed", cell);
      }
      if (node->Features().Contains(afSelection)) g_signal_emit_by_name(object, "selection-changed");
      break;
    }
    case TAccessibleEvent::ChildrenChanged: {
      // Lines or controls came or went: the ones past the old count are
      // added, the ones past the new count removed; the ones that stayed
      // may show something else now (a list's lines after a new day).
      TEntry& e = s.Entries[node];
      const int was = e.Children, now = node->ChildCount();
      // Updated before the signals, so that a question asked in reply and this record agree.
      e.Children = now;
      for (int i = 0; i < std::min(was, now); ++i)
        if (TAccessible* child = node->Child(i); AtkObject* c = Wrapped(child)) {
          g_object_notify(G_OBJECT(c), "accessible-name");
          NotifyStates(child);
        }
      // Going from 5 to 3 children removes index 4 and then 3, from the end, so that each index is
      // still valid in the reader's own list when it arrives. The removed nodes may be gone, hence
      // no child object is passed.
      for (int i = was - 1; i >= now; --i)
        g_signal_emit_by_name(object, "children-changed::remove", i, nullptr);
      // From 3 to 5 adds 3 and 4 in rising order, each with its object, wrapped now if it is new.
      for (int i = was; i < now; ++i)
        if (TAccessible* child = node->Child(i))
          g_signal_emit_by_name(object, "children-changed::add", i, Wrap(child));
      break;
    }
    case TAccessibleEvent::MenuOpened:
    case TAccessibleEvent::MenuClosed: {
      const bool open = event == TAccessibleEvent::MenuOpened;
      if (TAccessible* parent = node->Parent())
        if (AtkObject* p = Wrapped(parent)) {
          NotifyStates(parent);  // a combo box's expanded state
          // A combo box's popup is announced by the expanded state alone; under any other parent
          // the menu is reported as a child that comes or goes.
          if (parent->Role() != TAccessibleRole::ComboBox) {
            // On closing, the index reported is the number of children the parent has now, which
            // is one past the last of them.
            const int index = open ? node->IndexInParent() : parent->ChildCount();
            g_signal_emit_by_name(p, open ? "children-changed::add" : "children-changed::remove", index, object);
          }
        }
      NotifyStates(node);
      break;
    }
    case TAccessibleEvent::WindowCreated:
    case TAccessibleEvent::WindowDestroyed: {
      const bool created = event == TAccessibleEvent::WindowCreated;
      NotifyStates(node);
      // Top-level windows are children of the application object, so readers hear there that one
      // came or went, before the window's own signal.
      AtkObject* root = Wrap(ApplicationAccessible());
      g_signal_emit_by_name(root, created ? "children-changed::add" : "children-changed::remove",
                            node->IndexInParent(), object);
      g_signal_emit_by_name(object, created ? "create" : "destroy");
      break;
    }
    case TAccessibleEvent::Destroyed: break;
  }
}

}  // namespace plat
