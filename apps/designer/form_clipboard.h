#pragma once
// Components as form text on the clipboard: the object blocks of a
// selection, with their children, as the form file has them; pasted into a
// form with names made unique there and references among the copies
// pointing at the copies.
#include <functional>
#include <string>
#include <vector>

namespace designer {

// The blocks of the named components of `formText` (a whole form), each
// with everything nested in it, from the left margin; "" when none is found.
// A component inside another named one comes with it, once.
std::string CopyFormText(const std::string& formText, const std::vector<std::string>& names);

struct TPasteResult {
  std::string FormText;            // the form with the copies in it
  std::vector<std::string> Names;  // the new top-level components' names
  bool Renamed = false;            // a top-level copy's name was taken
};

// Puts the components of `clip` (CopyFormText's text) into `formText`: the
// controls inside the block of `into` ("" or the root: the form), the other
// components in the root. A name `taken` says is in use gets the class's next
// free one (TTable -> Table2); a reference to a copied component goes to its
// copy, one to a component `taken` knows stays, any other is dropped. The
// top-level copies move by (dx, dy) and come last in the tab order. EInvalidOperation when `clip` holds no
// object blocks.
TPasteResult PasteFormText(const std::string& formText, const std::string& clip, const std::string& into,
                           const std::function<bool(const std::string&)>& taken, int dx, int dy);

}  // namespace designer
