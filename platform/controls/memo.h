#pragma once
#include "platform/controls/controls_export.h"
// TMemo: the multi-line text box. Its line break is "\n" ("\r\n" written to it
// is taken as "\n"); Lines is a live view of the same text.
#include <memory>

#include "platform/controls/edit_base.h"
#include "platform/system/strings.h"

namespace plat {

/// A text field of several lines.
class LC_CONTROLS_API TMemo : public TCustomEdit {
 public:
  /// Creates the memo, owned by `owner`: 185 by 89 pixels, not sized to its text.
  explicit TMemo(TComponent* owner);
  ~TMemo() override;

  void SetText(const std::string& s) override;

  // The text's lines: "" has none, otherwise every "\n" starts one more, so
  // "a\n" is "a" and an empty line. Writing a line rewrites the text (one
  // OnChange; one per BeginUpdate/EndUpdate batch).
  TStrings* GetLines() const { return FLines.get(); }
  // Copies the lines of `lines` into the text (nullptr changes nothing); the
  // memo keeps no pointer to it.
  void SetLines(TStrings* lines);
  // Enter starts a new line; without it Enter only reaches OnKeyPress.
  bool GetWantReturns() const { return FWantReturns; }
  // Sets WantReturns.
  void SetWantReturns(bool v) { FWantReturns = v; }

 protected:
  /// Describes the control to assistive technology.
  std::unique_ptr<TAccessible> CreateAccessible() override;
  bool IsMultiLine() const override { return true; }
  bool IsValidChar(char32_t key) const override;

 private:
  std::unique_ptr<TStrings> FLines;
  bool FWantReturns = true;
};

}  // namespace plat
