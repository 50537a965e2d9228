// The desktop backend on SDL's off-screen video driver: real SDL windows and
// events without a display, so input translation, resizing, presenting and
// closing are checked in-process.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl_backend.h"
#include "platform/controls/application.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/form.h"
#include "platform/winapi/winapi.h"
#include "tests/backends/desktop_env_support.h"

namespace plat::test {
namespace {

// A form that ends a message loop which ran too long instead of hanging.
class TWatchedForm : public TForm {
 public:
  using TForm::TForm;
  bool TimedOut = false;
  // Timer id 99 is taken by the watchdog, so a form that sets timers of its own must use another
  // id, as the ticking form below does with 1.
  void StartWatchdog(unsigned ms) { WindowSystem().SetTimer(GetHandle(), 99, ms); }

 protected:
  // Ids other than 99 fall through without effect. An override has to pass its message on to this
  // one, or the watchdog can no longer end the loop.
  void WMTimer(TMessage& m) override {
    if (m.WParam != 99) return;
    TimedOut = true;
    Application().Terminate();
  }
};

// Each test gets a new application running on a TSdlBackend, drives it by pushing SDL events, and
// reads back what the controls saw or what the native window holds. FEnv is a member, so the
// off-screen driver is named before SetUp creates the backend and stays named until TearDown has
// replaced it.
class DesktopBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<TSdlBackend>();
    // The application takes ownership on the next line. The raw pointer is kept for the
    // SDL-specific calls and is good until TearDown resets the application.
    FBackend = backend.get();
    TApplication::Reset(std::move(backend));
  }
  void TearDown() override { TApplication::Reset(); }

  // The application is passed as the owner, and no test deletes a form itself. The white ground is
  // what the presenting test expects to find beside its pad.
  TWatchedForm* MakeForm(const std::string& caption, int width = 300, int height = 200) {
    auto* form = new TWatchedForm(&Application());
    form->SetBounds(0, 0, width, height);
    form->SetColor(clWhite);
    form->SetText(caption);
    return form;
  }
  TCustomControl* MakePad(TWinControl* parent, TRect r, TColor color) {
    auto* pad = new TCustomControl(parent);
    pad->SetParent(parent);
    pad->SetBoundsRect(r);
    pad->SetColor(color);
    return pad;
  }
  // SDL events name their window by this id, not by the form's handle, so every pushed event has
  // to carry it to reach the right form.
  std::uint32_t WindowId(TWinControl* form) { return SDL_GetWindowID(FBackend->NativeWindow(form->GetHandle())); }
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // value on error. The assertion leaves only this helper; the calling test goes on, with the
  // failure recorded.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // Coordinates are relative to the form's window. Any type but motion is filled in as a left
  // button event, and its click count stays 0, so a double click has to be recognised without
  // SDL's count.
  void PushMouse(TWinControl* form, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = WindowId(form);
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.windowID = WindowId(form);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  void PushWindowEvent(TWinControl* form, Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = WindowId(form);
    e.window.event = event;
    Push(e);
  }
  // Native events go first, so that the messages they give rise to are handled in the same call.
  // Events pushed before one Pump therefore arrive together, which the motion test relies on.
  void Pump() {
    FBackend->PumpEvents(WindowSystem(), 0);
    Application().ProcessMessages();
  }
  // The pixel the native window shows.
  std::uint32_t Shown(TWinControl* form, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(FBackend->NativeWindow(form->GetHandle()));
    // The result for a missing surface or a point outside it has its top byte set, so it can't
    // equal a real colour, which fills only the low 24 bits.
    if (!s || x >= s->w || y >= s->h) return 0xFFFFFFFFu;
    // The pitch is in bytes, so a quarter of it is the row length in 32-bit pixels. SDL_GetRGB
    // then undoes the surface's channel order, and the result reads 0xRRGGBB whatever the format.
    Uint32 raw = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  }

  TEnvOverride FEnv{TEnvVars{{"SDL_VIDEODRIVER", "offscreen"}}};
  TSdlBackend* FBackend = nullptr;
};

TEST_F(DesktopBackend, MouseReachesTheControlUnderItAndMotionBurstsCollapse) {
  TWatchedForm* form = MakeForm("mouse");
  TCustomControl* pad = MakePad(form, Bounds(50, 40, 100, 60), clGreen);
  std::vector<std::string> seen;
  pad->SetOnMouseMove([&](TObject*, TShiftState, int x, int y) {
    seen.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  });
  pad->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back("down " + std::to_string(x) + "," + std::to_string(y));
  });
  pad->SetOnClick([&](TObject*) { seen.push_back("click"); });
  pad->SetOnDblClick([&](TObject*) { seen.push_back("double"); });
  form->Show();
  Pump();

  // Three motions wait in the queue before the Pump, and only the last may come through. The pad
  // sits at 50,40, so 60,50 in the form is 10,10 in the pad.
  PushMouse(form, SDL_MOUSEMOTION, 55, 45);
  PushMouse(form, SDL_MOUSEMOTION, 58, 47);
  PushMouse(form, SDL_MOUSEMOTION, 60, 50);
  PushMouse(form, SDL_MOUSEBUTTONDOWN, 60, 50);
  PushMouse(form, SDL_MOUSEBUTTONUP, 60, 50);
  PushMouse(form, SDL_MOUSEBUTTONDOWN, 60, 50);
  PushMouse(form, SDL_MOUSEBUTTONUP, 60, 50);
  Pump();
  // The second press still reports a down, but its release gives "double" in place of a second
  // "click".
  EXPECT_EQ(seen, (std::vector<std::string>{"move 10,10", "down 10,10", "click", "down 10,10", "double"}));
}

// One key stroke and what the form must see of it: Vk is the single code for OnKeyDown, Chars the
// characters for OnKeyPress, empty where the key gives none.
struct TKeyCase {
  const char* Name;
  SDL_Keycode Key;
  Uint16 Mod;
  const char* Text;  // the text event the platform sends with it, if any
  unsigned Vk;
  std::u32string Chars;
};

// A printable key sends both a key event and a text event, yet its character may arrive only once:
// SDLK_a gives the code 'A' and then a single "a". Return and backspace come without text, so
// their characters must be made from the key itself, and Ctrl+Return must make none.
TEST_F(DesktopBackend, KeysGiveClassicCodesAndEachCharacterOnce) {
  const TKeyCase cases[] = {
      {"letter", SDLK_a, KMOD_NONE, "a", 'A', U"a"},
      {"shifted digit", SDLK_1, KMOD_LSHIFT, "!", '1', U"!"},
      {"slash", SDLK_SLASH, KMOD_NONE, "/", 0xBF, U"/"},
      {"return", SDLK_RETURN, KMOD_NONE, nullptr, VK_RETURN, U"\r"},
      {"keypad enter", SDLK_KP_ENTER, KMOD_NONE, nullptr, VK_RETURN, U"\r"},
      {"backspace", SDLK_BACKSPACE, KMOD_NONE, nullptr, VK_BACK, U"\b"},
      {"ctrl+return", SDLK_RETURN, KMOD_LCTRL, nullptr, VK_RETURN, U""},
      {"F5", SDLK_F5, KMOD_NONE, nullptr, 0x74, U""},
      {"left", SDLK_LEFT, KMOD_NONE, nullptr, VK_LEFT, U""},
      {"delete", SDLK_DELETE, KMOD_NONE, nullptr, VK_DELETE, U""},
  };
  TWatchedForm* form = MakeForm("keys");
  std::vector<unsigned> downs;
  std::u32string chars;
  form->SetOnKeyDown([&](TObject*, unsigned short& key, TShiftState) { downs.push_back(key); });
  form->SetOnKeyPress([&](TObject*, char32_t& c) { chars += c; });
  form->Show();
  Pump();
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    downs.clear();
    chars.clear();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = c.Key;
    e.key.keysym.mod = c.Mod;
    Push(e);
    if (c.Text) {
      SDL_Event t{};
      t.type = SDL_TEXTINPUT;
      SDL_strlcpy(t.text.text, c.Text, sizeof t.text.text);
      Push(t);
    }
    // The same event is sent again as the release, so key and modifiers match the press. A release
    // must add neither a code nor a character.
    e.type = SDL_KEYUP;
    Push(e);
    Pump();
    EXPECT_EQ(downs, std::vector<unsigned>{c.Vk});
    EXPECT_EQ(chars, c.Chars);
  }

  // Text without a key (an input method): every code point, broken bytes
  // as the replacement character.
  chars.clear();
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  // The bytes are C3 A9 for U+00E9, E2 82 AC for U+20AC, F0 9F 98 80 for U+1F600, then FF, which
  // can't occur in UTF-8. The z after it shows that decoding goes on past a broken byte.
  SDL_strlcpy(t.text.text, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFFz", sizeof t.text.text);
  Push(t);
  Pump();
  EXPECT_EQ(chars, U"\u00E9\u20AC\U0001F600\uFFFDz");
}

TEST_F(DesktopBackend, NativeResizeReachesTheFormAndFormResizeReachesTheWindow) {
  TWatchedForm* form = MakeForm("resize");
  TCustomControl* client = MakePad(form, Bounds(0, 0, 10, 10), clGreen);
  // The pad starts at 10 by 10 and is never sized by the test again, so a later size of 500 by 320
  // proves that the form realigned its children.
  client->SetAlign(alClient);
  form->Show();
  Pump();
  SDL_Window* native = FBackend->NativeWindow(form->GetHandle());

  SDL_SetWindowSize(native, 500, 320);  // as a person dragging the frame
  Pump();
  EXPECT_EQ(form->GetWidth(), 500);
  EXPECT_EQ(form->GetHeight(), 320);
  EXPECT_EQ(client->GetWidth(), 500);
  EXPECT_EQ(client->GetHeight(), 320);
  TSurface* image = WindowSystem().GetSurface(form->GetHandle());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width, 500);
  // The form began at 300 by 200, so this point exists only after the resize. 0x008000 is the
  // pad's green.
  EXPECT_EQ(Shown(form, 490, 310), 0x008000u);  // the grown area is painted and shown

  // Now the other direction: the form is sized in code and the SDL window has to follow.
  form->SetBounds(0, 0, 260, 180);
  Pump();
  int w = 0, h = 0;
  SDL_GetWindowSize(native, &w, &h);
  EXPECT_EQ(w, 260);
  EXPECT_EQ(h, 180);
}

TEST_F(DesktopBackend, OnlyPaintedWindowsArePresented) {
  TWatchedForm* a = MakeForm("a");
  TWatchedForm* b = MakeForm("b");
  TCustomControl* pad = MakePad(a, Bounds(20, 20, 40, 40), clGreen);
  a->Show();
  b->Show();
  Pump();
  EXPECT_EQ(Shown(a, 30, 30), 0x008000u);
  EXPECT_EQ(Shown(a, 5, 5), 0xFFFFFFu);

  // The counts are taken after the first paint, so only later presents show up in the comparisons.
  int presentsA = FBackend->PresentCount(a->GetHandle());
  int presentsB = FBackend->PresentCount(b->GetHandle());
  Pump();  // nothing to paint
  EXPECT_EQ(FBackend->PresentCount(a->GetHandle()), presentsA);

  pad->SetColor(clRed);
  Pump();
  // One colour change must cost exactly one present of its own window and none of the other.
  EXPECT_EQ(FBackend->PresentCount(a->GetHandle()), presentsA + 1);
  EXPECT_EQ(FBackend->PresentCount(b->GetHandle()), presentsB);
  EXPECT_EQ(Shown(a, 30, 30), 0xFF0000u);
}

TEST_F(DesktopBackend, ActivatingAWindowGivesTheFocusBackToItsControl) {
  TWatchedForm* a = MakeForm("a");
  TWatchedForm* b = MakeForm("b");
  TCustomControl* inA = MakePad(a, Bounds(0, 0, 20, 20), clGreen);
  TCustomControl* inB = MakePad(b, Bounds(0, 0, 20, 20), clGreen);
  inA->SetTabStop(true);
  inB->SetTabStop(true);
  // The order matters: a is shown last, so the focus starts in its control. The test never sets a
  // focus itself; the two window events alone must move it.
  b->Show();
  a->Show();
  Pump();
  ASSERT_TRUE(inA->Focused());

  PushWindowEvent(b, SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(inB->Focused());
  PushWindowEvent(a, SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(inA->Focused());
}

TEST_F(DesktopBackend, RunEndsWhenTheCloseButtonClosesTheMainForm) {
  TWatchedForm* form = nullptr;
  Application().CreateForm(form);
  form->StartWatchdog(5000);
  bool closed = false;
  form->SetOnClose([&](TObject*, TCloseAction&) { closed = true; });
  // The close event waits in SDL's queue until Run starts reading it. Should it get lost, the
  // watchdog ends the loop after 5 seconds and TimedOut tells the two endings apart.
  PushWindowEvent(form, SDL_WINDOWEVENT_CLOSE);
  Application().Run();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form->TimedOut);
}

TEST_F(DesktopBackend, RunEndsWhenTheLastShowingWindowCloses) {
  TWatchedForm* main = nullptr;
  Application().CreateForm(main);
  TWatchedForm* other = MakeForm("other");
  // The watchdog sits on the hidden form, so closing the other one doesn't take its timer away.
  main->StartWatchdog(5000);
  Application().SetMainForm(nullptr);  // the main form stays hidden
  other->Show();
  PushWindowEvent(other, SDL_WINDOWEVENT_CLOSE);
  Application().Run();
  EXPECT_FALSE(other->GetVisible());
  EXPECT_FALSE(main->TimedOut);
}

TEST_F(DesktopBackend, AnIdleLoopWakesForItsTimers) {
  // With no native event at all the loop must still wake at the timer's due
  // time (it waits on SDL with the timer's timeout) instead of sleeping on.
  class TTickingForm : public TWatchedForm {
   public:
    using TWatchedForm::TWatchedForm;
    int Ticks = 0;

   protected:
    void WMTimer(TMessage& m) override {
      // The third tick, due after about 60 ms, closes the form and so ends Run long before the
      // watchdog's 5 seconds. The message is still passed on, because timer 99 arrives here too.
      if (m.WParam == 1 && ++Ticks == 3) Close();
      TWatchedForm::WMTimer(m);
    }
  };
  TTickingForm* form = nullptr;
  Application().CreateForm(form);
  form->StartWatchdog(5000);
  form->Show();
  WindowSystem().SetTimer(form->GetHandle(), 1, 20);
  Application().Run();
  // Exactly three: no tick may be delivered once the form has closed.
  EXPECT_EQ(form->Ticks, 3);
  EXPECT_FALSE(form->TimedOut);
}

}  // namespace
}  // namespace plat::test
