/*
 * Turns component trees into form file text and back. To read, the lexer cuts the text into
 * tokens, the parser builds a tree of nodes from them, and the reader then creates components and
 * sets their published properties through the class registry. References to other components are
 * collected on the way and set once the tree exists; Loaded calls follow, and references to a root
 * that is not there yet pass to the global roots. A read that fails deletes the root it made, or
 * puts an existing root back from a snapshot. The writer walks the same published properties and
 * emits the syntax the lexer accepts. Both directions share one process-wide set of hooks for
 * parents and binary data.
 */
#include "platform/classes/form_file.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "platform/classes/global_roots.h"
#include "platform/classes/properties.h"
#include "platform/system/strings.h"
#include "platform/system/sysutils.h"

namespace plat {

namespace {

// Control characters as #n, the form files' own notation.
std::string Printable(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s) {
    // Where char is signed, a byte above 127 would be negative and count as below 32; the cast
    // lets the bytes of UTF-8 text through unchanged.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) out += '#' + std::to_string(c);
    else out += ch;
  }
  return out;
}

}  // namespace

// The message has the line prefix and FReason the same text without it. Both go through Printable,
// so a line feed quoted from the file shows as #10 and does not split the message.
EReadError::EReadError(int line, const std::string& what)
    : EFilerError("Line " + std::to_string(line) + ": " + Printable(what)), FLine(line), FReason(Printable(what)) {}

namespace {

// Insert and ParentOf may be empty, so they are tested before each call. Without them nested
// objects are still read, but get no parent.
struct THooks {
  TChildInserter Insert;
  TParentGetter ParentOf;
  std::vector<TBinaryDataHandler> Binary;
};

// A static inside the function is built on first use, so other translation units can register from
// their own static initialisers, whatever order those run in.
THooks& Hooks() {
  static THooks hooks;
  return hooks;
}

// The first registered handler that claims the object wins. The pointer leads into the vector,
// which a later RegisterBinaryData may reallocate; TSnapshot keeps such pointers throughout a
// read, so handlers must not be registered during one.
const TBinaryDataHandler* BinaryHandlerFor(const TObject* obj) {
  for (const auto& h : Hooks().Binary)
    if (h.IsInstance(obj)) return &h;
  return nullptr;
}

// ---------------------------------------------------------------- syntax tree

struct TRawValue {
  enum Kind { vInt, vFloat, vString, vIdent, vSet, vList, vBinary } K = vInt;
  int Line = 0;
  long long I = 0;
  double D = 0;
  std::string S;
  std::vector<std::string> Items;  // set identifiers or list strings
  std::vector<std::uint8_t> Bytes;
};

// Name is kept as written, dots included; ApplyProp walks the path later, when the object exists.
struct TPropLine {
  int Line = 0;
  std::string Name;
  TRawValue Value;
};

// Properties and children are kept apart, so their order relative to each other in the text is
// lost: the reader applies an object's properties before it creates the children.
struct TObjectNode {
  int Line = 0;
  std::string Name, ClassName;
  std::vector<TPropLine> Props;
  std::vector<TObjectNode> Children;
};

// ---------------------------------------------------------------- lexer

struct TToken {
  enum Kind { tEof, tIdent, tInt, tFloat, tString, tSymbol, tBinary } K = tEof;
  int Line = 1;
  std::string Text;  // identifier, string contents, or the symbol
  long long I = 0;
  double D = 0;
  std::vector<std::uint8_t> Bytes;
};

// Keeps only a reference to the text, which must therefore outlive the lexer. Tokens own copies of
// their contents.
class TLexer {
 public:
  explicit TLexer(const std::string& text) : FText(text) {}

  // Blanks go first, so that Line is the line on which the token itself begins. At the end of the
  // text each further call gives tEof again.
  TToken Next() {
    SkipBlanks();
    TToken t;
    t.Line = FLine;
    if (FPos >= FText.size()) return t;
    const char c = FText[FPos];
    if (IsIdentStart(c)) {
      // Dots belong to the word, so Font.Size arrives as one token. The parser refuses dotted
      // words where a plain name is needed.
      const std::size_t start = FPos;
      while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || FText[FPos] == '.')) ++FPos;
      t.K = TToken::tIdent;
      t.Text = FText.substr(start, FPos - start);
      return t;
    }
    // A sign starts a number only when a digit or $ follows directly. Otherwise + becomes a
    // symbol, which joins strings, and a lone - is refused below.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
        ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
         (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$')))
      return Number(t);
    if (c == '\'' || c == '#') return String(t);
    if (c == '{') return Binary(t);
    ++FPos;
    t.K = TToken::tSymbol;
    t.Text = std::string(1, c);
    // strchr also finds the terminating zero of its list, so a zero byte in the text has to be
    // ruled out first.
    if (c == '\0' || !std::strchr("=:[](),+", c)) throw EReadError(t.Line, "Invalid character '" + t.Text + "'");
    return t;
  }

 private:
  static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
  static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      // Only the line feed counts, so a CR LF pair is one line.
      if (c == '\n') ++FLine;
      if (c == '\n' || c == '\r' || c == ' ' || c == '\t') ++FPos;
      else break;
    }
  }

  TToken& Number(TToken& t) {
    std::size_t start = FPos;
    bool negative = false;
    // Stepping over the sign stays inside the text, because Next comes here with a sign only when
    // another character follows it.
    if (FText[FPos] == '-' || FText[FPos] == '+') negative = FText[FPos++] == '-';
    if (FText[FPos] == '$') {
      ++FPos;
      const std::size_t digits = FPos;
      while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
      unsigned long long v = 0;
      auto r = std::from_chars(FText.data() + digits, FText.data() + FPos, v, 16);
      // Hexadecimal numbers are held to 32 bits before the sign is applied: $FFFFFFFF gives
      // 4294967295, -$10 gives -16, and $100000000 is refused.
      if (digits == FPos || r.ec != std::errc() || v > 0xFFFFFFFFull)
        throw EReadError(t.Line, "Invalid number '" + FText.substr(start, FPos - start) + "'");
      t.K = TToken::tInt;
      t.I = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
      return t;
    }
    bool isFloat = false;
    // Takes digits, dots and exponents without checking their shape; the conversion below does
    // that. For 1.2.3 it stops after 1.2, so r.ptr differs from last and the number is refused.
    while (FPos < FText.size()) {
      const char c = FText[FPos];
      if (std::isdigit(static_cast<unsigned char>(c))) ++FPos;
      else if (c == '.' || c == 'e' || c == 'E') {
        isFloat = true;
        ++FPos;
        if ((c == 'e' || c == 'E') && FPos < FText.size() && (FText[FPos] == '-' || FText[FPos] == '+')) ++FPos;
      } else break;
    }
    // A number must not run into a word. For 12abc the message quotes 12a, up to the first
    // character that does not fit.
    if (FPos < FText.size() && IsIdentChar(FText[FPos]))
      throw EReadError(t.Line, "Invalid number '" + FText.substr(start, FPos + 1 - start) + "'");
    // from_chars understands a leading minus but not a plus, so the plus is skipped.
    const char* first = FText.data() + start + (FText[start] == '+' ? 1 : 0);
    const char* last = FText.data() + FPos;
    std::from_chars_result r;
    if (isFloat) {
      t.K = TToken::tFloat;
      r = std::from_chars(first, last, t.D);
    } else {
      t.K = TToken::tInt;
      r = std::from_chars(first, last, t.I);
    }
    // Also catches whole numbers that do not fit in 64 bits, which from_chars reports through ec.
    if (r.ec != std::errc() || r.ptr != last)
      throw EReadError(t.Line, "Invalid number '" + FText.substr(start, FPos - start) + "'");
    return t;
  }

  // Quoted runs and #nnn codes, joined where they touch: 'it''s'#10'next'.
  TToken& String(TToken& t) {
    t.K = TToken::tString;
    // Each pass takes one quoted run or one # code, and anything else ends the token. The example
    // above thus gives it's, a line feed and next as one string; a blank between two runs would
    // make them two tokens.
    while (FPos < FText.size()) {
      if (FText[FPos] == '\'') {
        ++FPos;
        for (;;) {
          // A quoted run cannot cross a line end, so a forgotten quote is reported on its own line
          // and does not swallow the lines after it.
          if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
            throw EReadError(t.Line, "Unterminated string");
          if (FText[FPos] == '\'') {
            // Two quotes in a row stand for one quote inside the string; a single one closes the
            // run.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
              t.Text += '\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          t.Text += FText[FPos++];
        }
      } else if (FText[FPos] == '#') {
        const std::size_t start = ++FPos;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) ++FPos;
        int code = -1;
        auto r = std::from_chars(FText.data() + start, FText.data() + FPos, code);
        // A code stands for exactly one byte, so #255 is the highest. A bare # and a number too
        // large for int are refused here as well.
        if (start == FPos || r.ec != std::errc() || code < 0 || code > 255)
          throw EReadError(t.Line, "Invalid character code '#" + FText.substr(start, FPos - start) + "'");
        t.Text += static_cast<char>(code);
      } else {
        break;
      }
    }
    return t;
  }

  TToken& Binary(TToken& t) {
    t.K = TToken::tBinary;
    ++FPos;
    // Holds the first digit of a pair, or -1 between pairs. For 4F it becomes 4, then the F (15)
    // completes the byte 4 * 16 + 15 = 79. Blanks and line ends may fall anywhere, even inside a
    // pair.
    int high = -1;
    for (;;) {
      // Reported on the line of the opening brace, as the end of the text would say little; a bad
      // digit is reported on its own line.
      if (FPos >= FText.size()) throw EReadError(t.Line, "Binary data has no closing '}'");
      const char c = FText[FPos++];
      if (c == '}') break;
      // SkipBlanks does not run inside the braces, so lines must be counted here too, or later
      // errors would name the wrong line.
      if (c == '\n') ++FLine;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c)))
        throw EReadError(FLine, std::string("Invalid hex digit '") + c + "' in binary data");
      const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10);
      if (high < 0) {
        high = v;
      } else {
        t.Bytes.push_back(static_cast<std::uint8_t>(high * 16 + v));
        high = -1;
      }
    }
    if (high >= 0) throw EReadError(FLine, "Binary data has an odd number of hex digits");
    return t;
  }

  const std::string& FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

// ---------------------------------------------------------------- parser

class TParser {
 public:
  // Reads one token ahead, so FTok is the token still to be dealt with whenever a parse method
  // starts. A bad first token therefore throws from the constructor.
  explicit TParser(const std::string& text) : FLexer(text) { Advance(); }

  TObjectNode ParseRoot() {
    TObjectNode root = ParseObject(1);
    if (FTok.K != TToken::tEof) throw EReadError(FTok.Line, "Text after the final end");
    return root;
  }

 private:
  void Advance() { FTok = FLexer.Next(); }
  bool IsWord(const char* w) const { return FTok.K == TToken::tIdent && SameText(FTok.Text, w); }
  bool IsSymbol(char c) const { return FTok.K == TToken::tSymbol && FTok.Text[0] == c; }
  std::string Describe() const {
    switch (FTok.K) {
      case TToken::tEof: return "end of text";
      case TToken::tString: return "a string";
      case TToken::tBinary: return "binary data";
      default: return "'" + (FTok.K == TToken::tInt ? std::to_string(FTok.I) : FTok.Text) + "'";
    }
  }
  [[noreturn]] void Expected(const std::string& what) const {
    throw EReadError(FTok.Line, what + " expected but " + Describe() + " found");
  }
  std::string Identifier(const std::string& what) {
    // Component names, class names and set elements have no dots; a dotted word here would later
    // be taken for a path.
    if (FTok.K != TToken::tIdent || FTok.Text.find('.') != std::string::npos) Expected(what);
    std::string s = FTok.Text;
    Advance();
    return s;
  }
  void Symbol(char c) {
    if (!IsSymbol(c)) Expected(std::string("'") + c + "'");
    Advance();
  }

  TObjectNode ParseObject(int depth) {
    TObjectNode node;
    // Taken before Advance, so that later errors about this object, such as a missing end, name
    // the line it begins on.
    node.Line = FTok.Line;
    if (!IsWord("object")) Expected("'object'");
    // Limits the recursion here and in ReadChild, so that deeply nested text ends in an error and
    // not in an exhausted stack. The root is depth 1; TWriter counts it as level 0 and allows the
    // same number of levels.
    if (depth > MaxFormNesting)
      throw EReadError(FTok.Line, "Objects nest deeper than " + std::to_string(MaxFormNesting) + " levels");
    Advance();
    node.Name = Identifier("Component name");
    Symbol(':');
    node.ClassName = Identifier("Class name");
    for (;;) {
      if (FTok.K == TToken::tEof)
        throw EReadError(FTok.Line, "Missing end of object " + node.Name + " begun on line " +
                                        std::to_string(node.Line));
      // The words end and object are tested before property names, so neither can be the whole
      // name of a property.
      if (IsWord("end")) {
        Advance();
        return node;
      }
      if (IsWord("object")) {
        node.Children.push_back(ParseObject(depth + 1));
        continue;
      }
      if (FTok.K != TToken::tIdent) Expected("Property name");
      TPropLine p;
      p.Line = FTok.Line;
      p.Name = FTok.Text;
      Advance();
      Symbol('=');
      p.Value = ParseValue();
      node.Props.push_back(std::move(p));
    }
  }

  // Expects FTok to be a string and joins the ones that follow a plus, also across lines: 'ab' +
  // 'cd' gives abcd. It leaves FTok on the first token after the value.
  std::string StringValue() {
    std::string s = FTok.Text;
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (FTok.K != TToken::tString) Expected("String");
      s += FTok.Text;
      Advance();
    }
    return s;
  }

  TRawValue ParseValue() {
    TRawValue v;
    v.Line = FTok.Line;
    // In each case the contents are taken out of FTok before Advance overwrites it; StringValue
    // does its own advancing.
    switch (FTok.K) {
      case TToken::tInt: v.K = TRawValue::vInt, v.I = FTok.I, Advance(); return v;
      case TToken::tFloat: v.K = TRawValue::vFloat, v.D = FTok.D, Advance(); return v;
      case TToken::tString: v.K = TRawValue::vString, v.S = StringValue(); return v;
      case TToken::tIdent: v.K = TRawValue::vIdent, v.S = FTok.Text, Advance(); return v;
      case TToken::tBinary: v.K = TRawValue::vBinary, v.Bytes = std::move(FTok.Bytes), Advance(); return v;
      default: break;
    }
    if (IsSymbol('[')) {
      v.K = TRawValue::vSet;
      Advance();
      // An empty set is valid, but a comma must be followed by another element, so [a,] is
      // refused.
      if (!IsSymbol(']')) {
        v.Items.push_back(Identifier("Set element"));
        while (IsSymbol(',')) {
          Advance();
          v.Items.push_back(Identifier("Set element"));
        }
      }
      Symbol(']');
      return v;
    }
    if (IsSymbol('(')) {
      v.K = TRawValue::vList;
      Advance();
      // List items have no separators: ('a' 'b' + 'c') holds two strings, a and bc. At the end of
      // the text the token is no string, so an unclosed list ends in an error.
      while (!IsSymbol(')')) {
        if (FTok.K != TToken::tString) Expected("String or ')'");
        v.Items.push_back(StringValue());
      }
      Advance();
      return v;
    }
    Expected("Value");
  }

  TLexer FLexer;
  TToken FTok;
};

// ---------------------------------------------------------------- reading

// Published values of a root, to put back when a read into it fails.
class TSnapshot {
 public:
  // Used only when reading into an existing root. A string list or binary object is saved by
  // content, since the property yields just a pointer to a live object that the read changes in
  // place.
  void Take(TObject* obj, int depth = 0) {
    const TClassInfo* info = TClassRegistry::Instance().ClassOf(obj);
    // The depth limit ends the walk if sub-objects lead back to each other; WriteProps has the
    // same one.
    if (!info || depth > 8) return;
    for (const TPropInfo& p : info->Properties()) {
      if (!p.Get) continue;
      TValue v = p.Get(obj);
      if (p.Type && p.Type->Kind == TTypeKind::tkClass) {
        TObject* sub = std::holds_alternative<TObject*>(v) ? std::get<TObject*>(v) : nullptr;
        if (auto* strings = dynamic_cast<TStrings*>(sub)) {
          auto copy = std::make_shared<TStringList>();
          copy->Assign(*strings);
          FLists.push_back({strings, copy});
        } else if (const TBinaryDataHandler* h = sub ? BinaryHandlerFor(sub) : nullptr) {
          FData.push_back({sub, h, h->Save(sub)});
        } else if (sub && !dynamic_cast<TComponent*>(sub)) {
          // A sub-object that is no component is saved property by property. For a component, or
          // for nullptr, only the reference itself is kept, and only if it can be set again.
          Take(sub, depth + 1);
        } else if (p.Set) {
          FValues.push_back({obj, &p, v});
        }
      } else if (p.Set) {
        FValues.push_back({obj, &p, v});
      }
    }
  }
  // Runs while the error of the read is on its way to the caller. Each value is tried on its own
  // and its failure swallowed, so that one refusal neither stops the rest nor, in a noexcept
  // function, ends the program.
  void Restore() const noexcept {
    for (const auto& v : FValues) try {
        v.Prop->Set(v.Obj, v.Value);
      } catch (...) {
      }
    for (const auto& l : FLists) try {
        l.Target->Assign(*l.Copy);
      } catch (...) {
      }
    for (const auto& d : FData) try {
        d.Handler->Load(d.Obj, d.Bytes);
      } catch (...) {
      }
  }

 private:
  struct TSaved {
    TObject* Obj;
    const TPropInfo* Prop;
    TValue Value;
  };
  struct TSavedList {
    TStrings* Target;
    std::shared_ptr<TStringList> Copy;
  };
  struct TSavedData {
    TObject* Obj;
    const TBinaryDataHandler* Handler;
    std::vector<std::uint8_t> Bytes;
  };
  std::vector<TSaved> FValues;
  std::vector<TSavedList> FLists;
  std::vector<TSavedData> FData;
};

// A reference waiting for its target. For the line A.B = Button1 in component C, Holder is C, Obj
// is the object that A gives, Prop is B and Target is Button1. For an undotted name Obj is the
// holder itself.
struct TFixup {
  TComponent* Holder;
  TObject* Obj;
  const TPropInfo* Prop;
  std::string Target;
  int Line;
};

// Good for one Read: the root and the lists below are filled along the way and not cleared.
class TReader {
 public:
  TReader(const IMethodResolver* methods, const TMethodResolver* binder) : FMethods(methods), FBinder(binder) {}

  TComponent* Read(const TObjectNode& top, TComponent* rootOrOwner) {
    TClassRegistry& reg = TClassRegistry::Instance();
    const TClassInfo* info = reg.Find(top.ClassName);
    if (!info) throw EReadError(top.Line, "Class " + top.ClassName + " not found");
    // rootOrOwner has two meanings. If its registered class is the class the text names, the text
    // is read into it; otherwise it is the owner, possibly nullptr, of a newly created root.
    const bool intoRoot = rootOrOwner && reg.ClassOf(rootOrOwner) == info;
    TSnapshot snapshot;
    std::string oldName;
    bool wasLoading = false;
    if (intoRoot) {
      FRoot = rootOrOwner;
      // Must come before the first change to the root, or the snapshot would hold values from the
      // text.
      snapshot.Take(FRoot);
      oldName = FRoot->GetName();
      wasLoading = FRoot->HasState(csLoading);
    }
    try {
      if (!intoRoot) {
        if (!info->CanCreate()) throw EReadError(top.Line, "Class " + top.ClassName + " cannot be created");
        FRoot = Guard(top.Line, [&] { return info->Create(rootOrOwner); });
      }
      // Set before the name and the properties, so that setters can tell a load from a change made
      // by the program.
      FRoot->SetLoading(true);
      FLoadOrder.push_back({FRoot, top.Line});
      Guard(top.Line, [&] { FRoot->SetName(top.Name); });
      // Without a resolver from the caller, the root's own published methods are used. This has to
      // wait until the root exists.
      if (!FMethods) FMethods = FRoot->GetMethodResolver();
      ApplyProps(FRoot, top);
      for (const TObjectNode& child : top.Children) ReadChild(child, FRoot);
      // Runs once the whole tree exists, so a property can refer to a component that comes later
      // in the text. Loaded follows after that and finds the references set, the root being told
      // first and parents before their children.
      ResolveFixups();
      for (const auto& loaded : FLoadOrder) Guard(loaded.second, [&] { loaded.first->Loaded(); });
      // The base Loaded clears the flags of its own component; this also clears them where an
      // override did not call the base.
      FRoot->SetLoading(false);
      // Handed over only after every Loaded call succeeded, so a read that failed before this
      // leaves no entry pointing at components it deletes. These targets contain a dot:
      // Data.Query1 is split into Data and Query1.
      for (const TFixup& f : FGlobalFixups) {
        const std::size_t dot = f.Target.find('.');
        AddGlobalFixup(f.Holder, f.Obj, f.Prop, f.Target.substr(0, dot), f.Target.substr(dot + 1));
      }
      // This root may be the one that references read earlier wait for.
      GlobalFixupReferences();
      return FRoot;
    } catch (...) {
      if (!intoRoot) {
        // The children go with the root, which owns them. If creating the root failed, FRoot is
        // still nullptr and the delete does nothing.
        delete FRoot;
      } else {
        // Only the components made by this read go, last created first; those the root owned
        // before are not in the list. They go before the old values and the old name are put back.
        for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) delete *it;
        snapshot.Restore();
        try {
          FRoot->SetName(oldName);
        } catch (...) {
        }
        FRoot->SetLoading(wasLoading);
      }
      throw;
    }
  }

 private:
  // Runs `f`, turning any platform error into a read error on `line`.
  template <class F>
  auto Guard(int line, F&& f) -> decltype(f()) {
    try {
      return f();
    } catch (const EReadError&) {
      // Passed on as it is: it already carries its line, and wrapping it would put a second line
      // prefix into the message.
      throw;
    } catch (const std::exception& e) {
      throw EReadError(line, e.what());
    }
  }

  void ReadChild(const TObjectNode& node, TComponent* parent) {
    const TClassInfo* info = TClassRegistry::Instance().Find(node.ClassName);
    if (!info) throw EReadError(node.Line, "Class " + node.ClassName + " not found");
    if (!info->CanCreate()) throw EReadError(node.Line, "Class " + node.ClassName + " cannot be created");
    // The root owns every component, however deep it is nested. Nesting in the text means the
    // parent, which the Insert hook sets: a button inside a panel is owned by the form and has the
    // panel as parent.
    TComponent* c = Guard(node.Line, [&] { return info->Create(FRoot); });
    // Recorded before anything else can throw, so that a failed read into an existing root finds
    // it and deletes it.
    FCreated.push_back(c);
    FLoadOrder.push_back({c, node.Line});
    c->SetLoading(true);
    Guard(node.Line, [&] {
      c->SetName(node.Name);
      if (Hooks().Insert) Hooks().Insert(parent, c);
    });
    ApplyProps(c, node);
    for (const TObjectNode& child : node.Children) ReadChild(child, c);
  }

  void ApplyProps(TComponent* c, const TObjectNode& node) {
    for (const TPropLine& p : node.Props) ApplyProp(c, p);
  }

  // Does not return. Convert relies on that: several of its cases end in this call and would
  // otherwise run into the next case.
  [[noreturn]] static void Bad(const TPropLine& pl, const std::string& why) {
    throw EReadError(pl.Line, "Invalid value for property " + pl.Name + ": " + why);
  }

  // Runs a write of property `pl`; what the writer refuses names the property.
  template <class F>
  static void SetGuard(const TPropLine& pl, F&& f) {
    try {
      f();
    } catch (const EReadError&) {
      throw;
    } catch (const std::exception& e) {
      Bad(pl, e.what());
    }
  }

  void ApplyProp(TComponent* c, const TPropLine& pl) {
    // Walk the dotted path down to the object that holds the last name.
    TObject* obj = c;
    // For Font.Size the loop leaves obj at the font, holder at the Font property, holderOwner at
    // the component and rest at Size. For an undotted name holder stays nullptr, which keeps the
    // Strings and Data branches from applying.
    const TPropInfo* holder = nullptr;  // the property that gave `obj`, if any
    TObject* holderOwner = nullptr;
    std::string rest = pl.Name;
    for (std::size_t dot; (dot = rest.find('.')) != std::string::npos;) {
      const std::string seg = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
      const TPropInfo* p = FindPropInfo(obj, seg);
      if (!p || !p->Get) throw EReadError(pl.Line, "Property " + pl.Name + " does not exist");
      TValue v = p->Get(obj);
      TObject* sub = std::holds_alternative<TObject*>(v) ? std::get<TObject*>(v) : nullptr;
      // A path may lead through sub-objects but not through a reference to a component, whose
      // properties belong to its own object in the text.
      if (!sub || dynamic_cast<TComponent*>(sub))
        throw EReadError(pl.Line, "Property " + pl.Name + " does not exist");
      holder = p;
      holderOwner = obj;
      obj = sub;
    }
    const TRawValue& v = pl.Value;
    if (auto* strings = dynamic_cast<TStrings*>(obj); strings && holder && SameText(rest, "Strings")) {
      if (v.K != TRawValue::vList) Bad(pl, "a list of strings expected");
      TStringList list;
      for (const std::string& s : v.Items) list.Add(s);
      SetGuard(pl, [&] {
        // The property's setter is preferred, so that whatever its owner does on a change happens
        // here too. The list is local to this call, so a setter has to copy the strings and must
        // not keep the pointer.
        if (holder->Set) holder->Set(holderOwner, TValue(static_cast<TObject*>(&list)));
        else strings->Assign(list);
      });
      return;
    }
    if (const TBinaryDataHandler* h = BinaryHandlerFor(obj); h && holder && SameText(rest, "Data")) {
      if (v.K != TRawValue::vBinary) Bad(pl, "binary data expected");
      SetGuard(pl, [&] { h->Load(obj, v.Bytes); });
      return;
    }
    const TPropInfo* p = FindPropInfo(obj, rest);
    // Reached only when the class publishes no such property; a published Left or Top is set like
    // any other. The test of obj against c leaves out dotted names.
    if (!p && obj == c && (SameText(rest, "Left") || SameText(rest, "Top"))) return DesignPos(c, pl);
    if (!p && obj == c && FBinder && rest.size() > 2 && SameText(rest.substr(0, 2), "On")) return Bind(c, pl);
    if (!p) throw EReadError(pl.Line, "Property " + pl.Name + " does not exist");
    if (!p->Set) throw EReadError(pl.Line, "Property " + pl.Name + " is read-only");
    // A property without type information counts as an integer, here and in Convert.
    const TTypeKind kind = p->Type ? p->Type->Kind : TTypeKind::tkInteger;
    if (kind == TTypeKind::tkClass) {
      if (v.K != TRawValue::vIdent) Bad(pl, "a component name expected");
      // nil can be set at once, but a name has to wait for ResolveFixups, because its component
      // may not have been created yet.
      if (SameText(v.S, "nil")) SetGuard(pl, [&] { p->Set(obj, TValue(static_cast<TObject*>(nullptr))); });
      else FFixups.push_back({c, obj, p, v.S, pl.Line});
      return;
    }
    if (kind == TTypeKind::tkMethod) return Event(c, obj, *p, pl);
    TValue value = Convert(*p, pl);
    SetGuard(pl, [&] { p->Set(obj, value); });
  }

  // Left and Top of a component that has no such properties: where the
  // designer shows it.
  static void DesignPos(TComponent* c, const TPropLine& pl) {
    if (pl.Value.K != TRawValue::vInt || pl.Value.I < -32768 || pl.Value.I > 32767)
      Bad(pl, "a position from -32768 to 32767 expected");
    const int v = static_cast<int>(pl.Value.I);
    // SetDesignPos takes both coordinates, so each line passes the other one back unchanged, and
    // Left and Top may come in either order.
    if (SameText(pl.Name, "Left")) c->SetDesignPos(v, c->GetDesignTop());
    else c->SetDesignPos(c->GetDesignLeft(), v);
  }

  void Event(TComponent* c, TObject* obj, const TPropInfo& p, const TPropLine& pl) {
    if (pl.Value.K != TRawValue::vIdent || pl.Value.S.find('.') != std::string::npos)
      Bad(pl, "a handler name expected");
    if (SameText(pl.Value.S, "nil")) return SetGuard(pl, [&] { p.Set(obj, TValue(TMethod())); });
    // The resolver is asked first. The binder is the second choice, and only for events of the
    // component itself, as it is given a component and not a sub-object.
    TMethod method = FMethods ? FMethods->FindMethodFor(pl.Value.S, p) : TMethod();
    if (!method.Assigned() && FBinder && obj == c) return Bind(c, pl);
    if (!method.Assigned())
      throw EReadError(pl.Line, "Method " + pl.Value.S + " for event " + pl.Name + " not found in " +
                                    (FRoot->GetName().empty() ? FRoot->ClassName() : FRoot->GetName()));
    const std::type_info* wanted = p.Type ? p.Type->EventType : nullptr;
    // The event types must be identical, so a handler with other parameters is refused before it
    // reaches the setter. A property that names no event type is not checked.
    if (wanted && *wanted != *method.EventType())
      Bad(pl, "method " + pl.Value.S + " does not fit the event's type " + p.Type->Name);
    SetGuard(pl, [&] { p.Set(obj, TValue(method)); });
  }

  // The program's own binding, for handlers its root does not offer.
  void Bind(TComponent* c, const TPropLine& pl) {
    if (pl.Value.K != TRawValue::vIdent || pl.Value.S.find('.') != std::string::npos)
      Bad(pl, "a handler name expected");
    const bool bound = Guard(pl.Line, [&] { return (*FBinder)(c, pl.Name, pl.Value.S); });
    if (!bound) throw EReadError(pl.Line, "Method " + pl.Value.S + " for event " + pl.Name + " not found");
  }

  // Turns the raw value into what the setter expects. Integers, characters, enumeration values and
  // sets all travel as long long: a character as its code, an enumeration value as its index, a
  // set as bits.
  static TValue Convert(const TPropInfo& p, const TPropLine& pl) {
    const TRawValue& v = pl.Value;
    const TTypeInfo* t = p.Type;
    switch (t ? t->Kind : TTypeKind::tkInteger) {
      case TTypeKind::tkInteger: {
        long long n = 0;
        if (v.K == TRawValue::vInt) n = v.I;
        else if (v.K == TRawValue::vIdent && t && t->IdentToInt) {
          auto id = t->IdentToInt(v.S);
          if (!id) Bad(pl, "'" + v.S + "' is not a " + t->Name);
          n = *id;
        } else Bad(pl, "an integer expected");
        // The setters take narrower types: refuse what they would truncate.
        long long lo = INT32_MIN, hi = INT32_MAX;
        if (t && SameText(t->Name, "Int64")) lo = INT64_MIN, hi = INT64_MAX;
        else if (t && SameText(t->Name, "Word")) lo = 0, hi = 65535;
        else if (t && SameText(t->Name, "Cardinal")) lo = 0, hi = 4294967295LL;
        // The range follows the type's name, with 32-bit signed as the default. $FFFFFFFF, which
        // is 4294967295, is thus accepted for a Cardinal and refused for a plain integer.
        if (n < lo || n > hi) Bad(pl, std::to_string(n) + " is out of range");
        return n;
      }
      case TTypeKind::tkBoolean:
        if (v.K == TRawValue::vIdent && SameText(v.S, "True")) return true;
        if (v.K == TRawValue::vIdent && SameText(v.S, "False")) return false;
        Bad(pl, "True or False expected");
      case TTypeKind::tkFloat:
        if (v.K == TRawValue::vFloat && std::isfinite(v.D)) return v.D;
        // A whole number is fine for a float property, so 3 need not be written as 3.0.
        if (v.K == TRawValue::vInt) return static_cast<double>(v.I);
        Bad(pl, "a number expected");
      case TTypeKind::tkString:
        if (v.K == TRawValue::vString) return v.S;
        Bad(pl, "a string expected");
      case TTypeKind::tkChar:
        // Exactly one byte is accepted, so a character that takes several bytes in UTF-8 is
        // refused. The inner cast keeps codes above 127 positive.
        if (v.K == TRawValue::vString && v.S.size() == 1) return static_cast<long long>(static_cast<unsigned char>(v.S[0]));
        Bad(pl, "a character expected");
      case TTypeKind::tkEnumeration:
        if (v.K == TRawValue::vIdent)
          for (std::size_t i = 0; i < t->Names.size(); ++i)
            if (SameText(t->Names[i], v.S)) return static_cast<long long>(i);
        if (v.K == TRawValue::vInt) Bad(pl, std::to_string(v.I) + " is no value of " + t->Name);
        Bad(pl, "a value of " + t->Name + " expected");
      case TTypeKind::tkSet: {
        if (v.K != TRawValue::vSet) Bad(pl, "a set expected");
        long long bits = 0;
        for (const std::string& item : v.Items) {
          std::size_t i = 0;
          while (i < t->Names.size() && !SameText(t->Names[i], item)) ++i;
          if (i == t->Names.size() || i >= 32) Bad(pl, "'" + item + "' is not an element of " + t->Name);
          // The position of a name is its bit. With the names a, b and c, the set [a, c] gives 1 +
          // 4 = 5. Positions from 32 up are refused above, and naming an element twice changes
          // nothing.
          bits |= 1LL << i;
        }
        return bits;
      }
      case TTypeKind::tkClass:
      case TTypeKind::tkMethod: break;
    }
    Bad(pl, "unsupported property type");
  }

  // A bare name is this root or one of its components, else another root;
  // `Root.Name` is a component of the root so named, this one or another.
  TComponent* FindTarget(const TFixup& f) {
    const std::size_t dot = f.Target.find('.');
    // A bare name is looked up now or not at all: if nothing has it, the result is nullptr and the
    // read fails. Only the dotted form can wait for another root.
    if (dot == std::string::npos) {
      if (SameText(f.Target, FRoot->GetName())) return FRoot;
      if (TComponent* local = FRoot->FindComponent(f.Target)) return local;
      return FindGlobalComponent(f.Target);
    }
    const std::string rootName = f.Target.substr(0, dot), name = f.Target.substr(dot + 1);
    if (name.empty() || name.find('.') != std::string::npos)
      throw EReadError(f.Line, "Invalid value for property " + f.Prop->Name + ": '" + f.Target +
                                   "' is no component name");
    if (SameText(rootName, FRoot->GetName())) return FRoot->FindComponent(name);
    TComponent* root = FindGlobalComponent(rootName);
    // A root that is still loading may not have created the component yet, so it is treated like
    // one that does not exist.
    if (!root || root->HasState(csLoading)) {
      FGlobalFixups.push_back(f);  // bound once that root is there
      return FRoot;                // placeholder: nothing is set now
    }
    return root->FindComponent(name);
  }

  void ResolveFixups() {
    for (const TFixup& f : FFixups) {
      // FindTarget shows that a reference has to wait by adding to FGlobalFixups. What it returns
      // is then not the target, so the size is compared before the result is used.
      const std::size_t waiting = FGlobalFixups.size();
      TComponent* target = FindTarget(f);
      if (FGlobalFixups.size() != waiting) continue;
      if (!target) throw EReadError(f.Line, "Unresolved reference to " + f.Target + " in " + f.Prop->Name);
      Guard(f.Line, [&] { f.Prop->Set(f.Obj, TValue(static_cast<TObject*>(target))); });
    }
  }

  const IMethodResolver* FMethods;
  const TMethodResolver* FBinder;
  TComponent* FRoot = nullptr;
  std::vector<TComponent*> FCreated;  // children, creation order
  std::vector<std::pair<TComponent*, int>> FLoadOrder;  // with the line each begins on
  std::vector<TFixup> FFixups;
  std::vector<TFixup> FGlobalFixups;
};

// ---------------------------------------------------------------- writing

std::string QuoteString(const std::string& s) {
  if (s.empty()) return "''";
  std::string out;
  // Tells whether a quoted run is open. Control characters must stand outside the quotes, so a,
  // line feed, b becomes 'a'#10'b', which the lexer joins into one string again.
  bool open = false;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127) {
      if (open) out += '\'', open = false;
      out += '#' + std::to_string(c);
    } else {
      if (!open) out += '\'', open = true;
      out += ch;
      if (ch == '\'') out += '\'';
    }
  }
  if (open) out += '\'';
  return out;
}

std::string FloatText(double d) {
  if (!std::isfinite(d)) throw EWriteError("A non-finite number cannot be written");
  char buf[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same double: 0.1
  // stays 0.1, and 2 comes out as 2 and gets its .0 below. That form fits easily into the buffer.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // Keeps it a float to the eye and to the reader's lexer.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

class TWriter {
 public:
  TWriter(const TComponent* root, const IMethodResolver* methods, const TMethodNamer* namer)
      : FRoot(root), FMethods(methods ? methods : root->GetMethodResolver()), FNamer(namer) {}

  std::string Write() {
    for (int i = 0; i < FRoot->GetComponentCount(); ++i) {
      const TComponent* k = FRoot->GetComponent(i);
      // Sorts the root's components by the object they are written in, once and in advance, so
      // that WriteObject only looks up its children. Only components the root owns get an object
      // of their own.
      FNested[NestedUnder(k)].push_back(k);
    }
    WriteObject(FRoot, 0);
    return FOut;
  }

 private:
  static std::string Indent(int level) { return std::string(static_cast<std::size_t>(level) * 2, ' '); }

  void WriteObject(const TComponent* c, int level) {
    // The root may be of an undeclared descendant (a form class of the
    // program); it reads back into an object of the same class.
    const TClassInfo* info = c == FRoot ? TClassRegistry::Instance().ClassOf(c)
                                        : TClassRegistry::Instance().Find(typeid(*c));
    // A child must be of a declared class itself. Written under an ancestor's name, it would read
    // back as that ancestor.
    if (!info) throw EWriteError("Class " + c->ClassName() + " is not declared and cannot be written");
    // The reader needs an identifier in the object line, so a nameless component stops the writing
    // here and does not produce text that cannot be read.
    if (c->GetName().empty()) throw EWriteError("A component of class " + info->Name() + " has no name");
    if (level >= MaxFormNesting)
      throw EWriteError("Component " + c->GetName() + " nests deeper than " + std::to_string(MaxFormNesting) +
                        " levels");
    FOut += Indent(level) + "object " + c->GetName() + ": " + info->Name() + "\n";
    // Marks where this object's properties begin, so that the search for event lines below does
    // not find those of objects written earlier.
    const std::size_t propsAt = FOut.size();
    WriteProps(c, "", level + 1, 0);
    if (c != FRoot && c->HasDesignPos() && !FindPropInfo(c, "Left"))
      FOut += Indent(level + 1) + "Left = " + std::to_string(c->GetDesignLeft()) + "\n" + Indent(level + 1) +
              "Top = " + std::to_string(c->GetDesignTop()) + "\n";
    if (FNamer)
      for (const auto& [event, handler] : (*FNamer)(c)) {
        const std::string line = Indent(level + 1) + event + " = ";
        // The event may already have been written as a published property; a second line for it is
        // left out. The search starts one character early, at the line feed ending the object
        // line, so that the first property is found too.
        if (FOut.find("\n" + line, propsAt - 1) == std::string::npos) FOut += line + handler + "\n";
      }
    if (auto it = FNested.find(c); it != FNested.end())
      for (const TComponent* k : it->second) WriteObject(k, level + 1);
    FOut += Indent(level) + "end\n";
  }

  // A component of another root goes with that root's name.
  std::string ReferenceName(const TComponent* comp) const {
    const TComponent* owner = comp->GetOwner();
    // A component without an owner is written by its bare name, which FindTarget looks up among
    // the global roots.
    if (comp == FRoot || owner == FRoot || !owner) return comp->GetName();
    // Without the owner's name the reference cannot be expressed, and the empty result makes
    // WriteProps leave the line out.
    if (owner->GetName().empty()) return {};
    return owner->GetName() + "." + comp->GetName();
  }

  // Where a component of the root is written: inside its parent when the root
  // owns that parent too, else directly inside the root.
  const TComponent* NestedUnder(const TComponent* k) const {
    TComponent* parent = Hooks().ParentOf ? Hooks().ParentOf(k) : nullptr;
    // A parent the root does not own gets no object in this text, so there is nothing to nest the
    // component in.
    if (parent && parent != FRoot && parent->GetOwner() == FRoot) return parent;
    return FRoot;
  }

  void WriteProps(const TObject* obj, const std::string& prefix, int level, int depth) {
    const TClassInfo* info = TClassRegistry::Instance().ClassOf(obj);
    if (!info || depth > 8) return;
    for (const TPropInfo& p : info->Properties()) {
      // The component's own name is already in the object line. Below depth 0 a Name belongs to a
      // sub-object, such as a font, and is written.
      if (!p.Get || (depth == 0 && SameText(p.Name, "Name"))) continue;
      if (!p.IsStored(obj)) continue;
      const std::string line = Indent(level) + prefix + p.Name;
      TValue v = p.Get(obj);
      if (p.Type && p.Type->Kind == TTypeKind::tkClass) {
        TObject* sub = std::holds_alternative<TObject*>(v) ? std::get<TObject*>(v) : nullptr;
        if (!sub) continue;
        if (auto* comp = dynamic_cast<TComponent*>(sub)) {
          // A reference is written only if it can be read back, which takes a setter and a name to
          // refer to.
          if (!p.Set || comp->GetName().empty()) continue;
          const std::string name = ReferenceName(comp);
          if (!name.empty()) FOut += line + " = " + name + "\n";
        } else if (auto* strings = dynamic_cast<TStrings*>(sub)) {
          if (strings->Count() == 0) continue;
          FOut += line + ".Strings = (";
          for (int i = 0; i < strings->Count(); ++i) FOut += "\n" + Indent(level + 1) + QuoteString(strings->Get(i));
          FOut += ")\n";
        } else if (const TBinaryDataHandler* h = BinaryHandlerFor(sub)) {
          std::vector<std::uint8_t> bytes = h->Save(sub);
          if (bytes.empty()) continue;
          static const char* kHex = "0123456789ABCDEF";
          FOut += line + ".Data = {";
          for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Starts a new line before the first byte and after every 32, so a full line has 64
            // digits. The high digit comes first, as the lexer expects.
            if (i % 32 == 0) FOut += "\n" + Indent(level + 1);
            FOut += kHex[bytes[i] >> 4];
            FOut += kHex[bytes[i] & 15];
          }
          FOut += "}\n";
        } else {
          // Sub-objects get no object block; their properties become dotted lines at the same
          // indent, with the prefix growing by one name at each step, as in Font.Size.
          WriteProps(sub, prefix + p.Name + ".", level, depth + 1);
        }
        continue;
      }
      if (!p.Set) continue;  // could not be read back
      if (p.Type && p.Type->Kind == TTypeKind::tkMethod) {
        const auto* m = std::get_if<TMethod>(&v);
        // A handler the resolver cannot name gets no line here; a method namer can still add one
        // in WriteObject.
        const std::string handler = m && m->Assigned() && FMethods ? FMethods->MethodName(*m) : std::string();
        if (!handler.empty()) FOut += line + " = " + handler + "\n";
        continue;
      }
      FOut += line + " = " + ValueText(p, v) + "\n";
    }
  }

  static std::string ValueText(const TPropInfo& p, const TValue& v) {
    const TTypeInfo* t = p.Type;
    if (auto* b = std::get_if<bool>(&v)) return *b ? "True" : "False";
    if (auto* d = std::get_if<double>(&v)) return FloatText(*d);
    if (auto* s = std::get_if<std::string>(&v)) return QuoteString(*s);
    // What is left is an integer-like value, whose text depends on the property's type. Any other
    // content of the variant counts as 0.
    const long long n = std::holds_alternative<long long>(v) ? std::get<long long>(v) : 0;
    if (!t) return std::to_string(n);
    switch (t->Kind) {
      case TTypeKind::tkBoolean: return n ? "True" : "False";
      case TTypeKind::tkFloat: return FloatText(static_cast<double>(n));
      case TTypeKind::tkChar: return QuoteString(std::string(1, static_cast<char>(n)));
      case TTypeKind::tkEnumeration:
        if (n >= 0 && n < static_cast<long long>(t->Names.size())) return t->Names[static_cast<std::size_t>(n)];
        // An index outside the names has no text the reader would accept, so writing fails here.
        throw EWriteError("Value " + std::to_string(n) + " of " + p.Name + " is no " + t->Name);
      case TTypeKind::tkSet: {
        std::string out = "[";
        // The reverse of Convert: 5 with the names a, b and c gives [a, c]. A length above 1 means
        // that something follows the bracket already, so a comma is due.
        for (std::size_t i = 0; i < t->Names.size() && i < 32; ++i)
          if (n & (1LL << i)) out += (out.size() > 1 ? ", " : "") + t->Names[i];
        return out + "]";
      }
      default:
        // Prefers the named constant if the type has one for this number; Convert accepts either
        // form for an integer.
        if (t->IntToIdent)
          if (auto id = t->IntToIdent(n)) return *id;
        return std::to_string(n);
    }
  }

  const TComponent* FRoot;
  const IMethodResolver* FMethods;
  const TMethodNamer* FNamer;
  std::unordered_map<const TComponent*, std::vector<const TComponent*>> FNested;  // in creation order
  std::string FOut;
};

}  // namespace

// Replaces both hooks for all later reads and writes, whereas RegisterBinaryData adds to its list.
void RegisterChildHooks(TChildInserter inserter, TParentGetter parentOf) {
  Hooks().Insert = std::move(inserter);
  Hooks().ParentOf = std::move(parentOf);
}

void RegisterBinaryData(const TBinaryDataHandler& handler) { Hooks().Binary.push_back(handler); }

TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrOwner, const IMethodResolver* methods) {
  // The whole text is parsed before any component is touched, so a syntax error leaves an existing
  // root as it was. The nodes own their strings and do not depend on the parser, which is gone
  // after this line.
  const TObjectNode top = TParser(text).ParseRoot();
  return TReader(methods, nullptr).Read(top, rootOrOwner);
}

TComponent* ReadComponentFromText(const std::string& text, TComponent* rootOrOwner, const TMethodResolver& binder) {
  const TObjectNode top = TParser(text).ParseRoot();
  // An empty binder becomes nullptr, so that the reader's tests of FBinder are enough and it never
  // calls an empty function.
  return TReader(nullptr, binder ? &binder : nullptr).Read(top, rootOrOwner);
}

std::string WriteComponentToText(const TComponent* root, const IMethodResolver* methods) {
  if (!root) throw EWriteError("No component to write");
  return TWriter(root, methods, nullptr).Write();
}

std::string WriteComponentToText(const TComponent* root, const TMethodNamer& namer) {
  if (!root) throw EWriteError("No component to write");
  return TWriter(root, nullptr, namer ? &namer : nullptr).Write();
}

}  // namespace plat
