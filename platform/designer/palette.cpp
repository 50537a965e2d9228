/*
 * Keeps two process-wide tables: named byte blocks, and palette pages whose items pair a class
 * with a decoded bitmap. RegisterComponents checks its input, finds or adds the page, then builds
 * a bitmap for each new class from the resource table. The bitmap is made at that moment, so a
 * package has to announce its resources before its components; a resource registered later does
 * not change an item already on a page.
 */
#include "platform/designer/palette.h"

#include <map>

#include "platform/system/sysutils.h"

namespace plat {

namespace {

std::map<std::string, TPackageResource>& Resources() {
  static std::map<std::string, TPackageResource> table;  // upper-case names
  return table;
}

std::shared_ptr<TBitmap> PaletteBitmap(const std::string& className) {
  auto bmp = std::make_shared<TBitmap>();
  if (const TPackageResource* r = FindResource(UpperCase(className))) {
    try {
      bmp->LoadFromBMP(std::vector<std::uint8_t>(r->Data, r->Data + r->Size));
      // The button shows through wherever the picture has its lower-left colour.
      bmp->SetTransparent(true);
    } catch (const EInvalidGraphic&) {
      // A damaged picture leaves the button blank; the component stays usable.
      bmp = std::make_shared<TBitmap>();
    }
  }
  return bmp;
}

}  // namespace

void RegisterPackageResource(const std::string& package, const std::string& name, const std::uint8_t* data,
                             std::size_t size) {
  // Only the pointer is stored, so the bytes have to stay in place as long as the entry is used.
  Resources()[UpperCase(name)] = TPackageResource{package, name, data, size};
}

const TPackageResource* FindResource(const std::string& name) {
  auto& table = Resources();
  auto it = table.find(UpperCase(name));
  return it == table.end() ? nullptr : &it->second;
}

TPalette& TPalette::Instance() {
  static TPalette palette;
  return palette;
}

void TPalette::RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes) {
  if (Trim(page).empty()) throw EInvalidOperation("RegisterComponents: empty page name");
  for (const TClassInfo* c : classes)
    if (!c) throw EInvalidOperation("RegisterComponents: no class given for page " + page);
  TPalettePage* target = nullptr;
  for (TPalettePage& p : FPages)
    if (SameText(p.Name, page)) target = &p;
  if (!target) {
    // May move the existing pages, so target is taken after it, and page pointers obtained earlier
    // are no longer valid.
    FPages.push_back(TPalettePage{page, {}});
    target = &FPages.back();
  }
  for (const TClassInfo* c : classes) {
    // Also sees what this loop has just added, so a class listed twice gets one item.
    if (PageOf(c)) continue;
    target->Items.push_back(TPaletteItem{c, PaletteBitmap(c->Name())});
  }
}

const TPalettePage* TPalette::FindPage(const std::string& name) const {
  for (const TPalettePage& p : FPages)
    if (SameText(p.Name, name)) return &p;
  return nullptr;
}

const TPalettePage* TPalette::PageOf(const TClassInfo* cls) const {
  for (const TPalettePage& p : FPages)
    for (const TPaletteItem& i : p.Items)
      if (i.Class == cls) return &p;
  return nullptr;
}

void RegisterComponents(const std::string& page, const std::vector<const TClassInfo*>& classes) {
  TPalette::Instance().RegisterComponents(page, classes);
}

}  // namespace plat
