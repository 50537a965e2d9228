#pragma once
#include "platform/classes/classes_export.h"
// Text form files: `object Name: TClass` ... `end` blocks of `Property = value`
// lines, read into components and written back from them.
//
//   object Form1: TForm
//     Caption = 'Dates'
//     Font.Style = [fsBold]
//     object Combo1: TComboBox
//       Items.Strings = (
//         'one'
//         'two')
//     end
//   end
//
// Every object is owned by the root. The classes layer knows nothing of
// controls, so parenting and image data come in through hooks that the higher
// layers register when they load.
//
// A reference to a component of another root is written with that root's
// name (`DataSource = DataModule1.DS1`) and read back through the global
// roots (global_roots.h), also when that root is read after this one. Events
// are written as the names of their handlers (`OnChange = Form1Cal1Change`),
// which the root's method resolver gives and takes back.
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/classes/component.h"
#include "platform/classes/methods.h"
#include "platform/system/exceptions.h"

namespace plat {

class LC_CLASSES_API EFilerError : public Exception {
  using Exception::Exception;
};

// Objects nest at most this deep in a form file, for the reader and the
// writer alike; deeper text is refused, not followed down the stack.
inline constexpr int MaxFormNesting = 1000;

// A form text that cannot be read; the message starts with "Line n: ".
// Control characters in the reason are shown as #n, so that a message never
// carries raw bytes of the text nor ends early at a NUL.
class LC_CLASSES_API EReadError : public EFilerError {
 public:
  /// An error at `line` of the text.
  EReadError(int line, const std::string& what);
  /// The line of the text the error is in, from 1.
  int GetLine() const { return FLine; }
  // What was wrong, without the line prefix.
  const std::string& GetReason() const { return FReason; }

 private:
  int FLine;
  std::string FReason;
};

class LC_CLASSES_API EWriteError : public EFilerError {
  using EFilerError::EFilerError;
};

// Reads a form text. When `rootOrOwner`'s class is exactly the text's top
// class it is the root and is read into; otherwise a new root of that class is
// created with `rootOrOwner` as its owner (nullptr: none). Returns the root.
// Events bind through `methods`, or else through the root's own resolver; a
// handler name neither knows is an error. Raises EReadError; then every
// component the read created is freed and a passed-in root has its published
// properties, name and state back.
LC_CLASSES_API TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrOwner,
                                  const IMethodResolver* methods = nullptr);

// Writes `root` and the components it owns. Raises EWriteError for a value the
// text cannot hold (a component of an undeclared class, a non-finite float,
// nesting deeper than MaxFormNesting). Events are written when `methods` (or
// else the root's resolver) names their handler.
LC_CLASSES_API std::string WriteComponentToText(const TComponent* root, const IMethodResolver* methods = nullptr);

// The same, for a program that binds and names handlers itself instead of
// through the root: `binder` binds `component`'s event to the handler called
// `methodName` (false: there is none, the read fails), also for events that
// are not published; `namer` lists a component's (event, handler) pairs.
using TMethodResolver =
    std::function<bool(TComponent* component, const std::string& eventName, const std::string& methodName)>;
/// Lists a component's (event, handler name) pairs.
using TMethodNamer =
    std::function<std::vector<std::pair<std::string, std::string>>(const TComponent* component)>;
/// Reads as above, binding every event through binder; EReadError as above.
LC_CLASSES_API TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrOwner, const TMethodResolver& binder);
/// Writes as above, naming handlers through namer; EWriteError as above.
LC_CLASSES_API std::string WriteComponentToText(const TComponent* root, const TMethodNamer& namer);

// ---------------------------------------------------------------- hooks

// Makes `child` a child of `parent` where both can have that relation (a
// control inside a windowed control); false otherwise.
using TChildInserter = std::function<bool(TComponent* parent, TComponent* child)>;
// The component `component` is a child of, or nullptr.
using TParentGetter = std::function<TComponent*(const TComponent* component)>;
/// Installs the parent-child relation of the layer above (controls), which the reader and writer use.
LC_CLASSES_API void RegisterChildHooks(TChildInserter inserter, TParentGetter parentOf);

// Objects stored as hex data (`Glyph.Data = { ... }`): an empty Save result
// means nothing to store.
struct LC_CLASSES_API TBinaryDataHandler {
  /// True for the objects this handler writes.
  bool (*IsInstance)(const TObject*) = nullptr;
  /// The bytes of an object.
  std::function<std::vector<std::uint8_t>(const TObject*)> Save;
  /// Reads the bytes back into an object.
  std::function<void(TObject*, const std::vector<std::uint8_t>&)> Load;
};
/// Lets form files carry objects of one kind (a bitmap) as bytes.
LC_CLASSES_API void RegisterBinaryData(const TBinaryDataHandler& handler);

template <class T>
/// The same for the objects of class T.
void RegisterBinaryData(std::function<std::vector<std::uint8_t>(const T&)> save,
                        std::function<void(T&, const std::vector<std::uint8_t>&)> load) {
  TBinaryDataHandler h;
  h.IsInstance = [](const TObject* o) { return dynamic_cast<const T*>(o) != nullptr; };
  h.Save = [save](const TObject* o) { return save(*static_cast<const T*>(o)); };
  h.Load = [load](TObject* o, const std::vector<std::uint8_t>& d) { load(*static_cast<T*>(o), d); };
  RegisterBinaryData(h);
}

}  // namespace plat
