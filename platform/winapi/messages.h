#pragma once
#include "platform/winapi/winapi_export.h"
// Window messages: numbers of the classic window API, the class library's own
// control messages, key codes and the packing of mouse points.
#include <cstdint>

namespace plat {

/// The first parameter of a message.
using WPARAM = std::uintptr_t;
/// The second parameter of a message.
using LPARAM = std::intptr_t;
/// A message's result.
using LRESULT = std::intptr_t;

/// A window message: Msg, WParam, LParam, and the Result the handler gives.
struct LC_WINAPI_API TMessage {
  /// The message number (WM_..., CM_...).
  unsigned Msg = 0;
  /// The first parameter.
  WPARAM WParam = 0;
  /// The second parameter.
  LPARAM LParam = 0;
  /// What the handler answers.
  LRESULT Result = 0;
};

///@{
/// A window message: the classic window API's number.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_ENABLE = 0x000A;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_QUIT = 0x0012;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_MOUSEACTIVATE = 0x0021;
constexpr unsigned WM_GETDLGCODE = 0x0087;
constexpr unsigned WM_NCHITTEST = 0x0084;
constexpr unsigned WM_NCMOUSEMOVE = 0x00A0;
constexpr unsigned WM_NCLBUTTONDOWN = 0x00A1;
constexpr unsigned WM_NCLBUTTONUP = 0x00A2;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_MOUSEFIRST = 0x0200;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_MOUSELAST = 0x020A;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
constexpr unsigned WM_USER = 0x0400;
///@}

///@{
// The class library's control messages.
constexpr unsigned CM_BASE = 0xB000;
constexpr unsigned CM_ACTIVATE = CM_BASE + 0;
constexpr unsigned CM_DEACTIVATE = CM_BASE + 1;
// A key nobody took, offered to every control of the form (WParam the key;
// Result 1 once a control acted on it): Enter, Escape, Alt+accelerator.
constexpr unsigned CM_DIALOGKEY = CM_BASE + 5;
constexpr unsigned CM_DIALOGCHAR = CM_BASE + 6;
constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 11;
constexpr unsigned CM_COLORCHANGED = CM_BASE + 12;
constexpr unsigned CM_FONTCHANGED = CM_BASE + 13;
constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 15;
constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 16;
constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;
constexpr unsigned CM_VISIBLECHANGED = CM_BASE + 22;
// The theme (the system colours behind clBtnFace and the rest) changed: a
// control that keeps pictures made in those colours makes them again.
constexpr unsigned CM_SYSCOLORCHANGE = CM_BASE + 25;
constexpr unsigned CM_ENTER = CM_BASE + 26;
constexpr unsigned CM_EXIT = CM_BASE + 27;
constexpr unsigned CM_CANCELMODE = CM_BASE + 31;
constexpr unsigned CM_RELEASE = CM_BASE + 33;  // a form frees itself when this arrives
constexpr unsigned CM_GETDATALINK = CM_BASE + 44;
/// Sent by a form designer to each control of its form after every change: a
/// control that shows data while it is designed reads it again.
constexpr unsigned CM_DESIGNDATACHANGED = CM_BASE + 60;
///@}

// Mouse points: x in the low and y in the high 16 bits of LParam.
constexpr LPARAM MakeLParam(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
/// The low 16 bits.
constexpr std::uint16_t LoWord(LPARAM v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
/// The high 16 bits.
constexpr std::uint16_t HiWord(LPARAM v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
// Signed coordinates of a mouse message (a captured mouse may be outside).
constexpr int PointX(LPARAM v) { return static_cast<std::int16_t>(LoWord(v)); }
/// The signed y of a mouse message.
constexpr int PointY(LPARAM v) { return static_cast<std::int16_t>(HiWord(v)); }

///@{
// WParam flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
///@}

///@{
// Virtual key codes.
constexpr unsigned VK_BACK = 0x08;
constexpr unsigned VK_TAB = 0x09;
constexpr unsigned VK_RETURN = 0x0D;
constexpr unsigned VK_SHIFT = 0x10;
constexpr unsigned VK_CONTROL = 0x11;
constexpr unsigned VK_MENU = 0x12;  // Alt
constexpr unsigned VK_ESCAPE = 0x1B;
constexpr unsigned VK_SPACE = 0x20;
constexpr unsigned VK_PRIOR = 0x21;
constexpr unsigned VK_NEXT = 0x22;
constexpr unsigned VK_END = 0x23;
constexpr unsigned VK_HOME = 0x24;
constexpr unsigned VK_LEFT = 0x25;
constexpr unsigned VK_UP = 0x26;
constexpr unsigned VK_RIGHT = 0x27;
constexpr unsigned VK_DOWN = 0x28;
constexpr unsigned VK_INSERT = 0x2D;
constexpr unsigned VK_DELETE = 0x2E;
constexpr unsigned VK_F1 = 0x70;
constexpr unsigned VK_F4 = 0x73;
///@}

}  // namespace plat
