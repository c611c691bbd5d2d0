// Comparing wide strings and taking paths apart.
#include <unicode/uchar.h>

#include "framework/charset.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

// Takes one character off the front of the view, which is what ends the loops of both callers.
// Simple folding maps one character to one.
int TakeFolded(std::u16string_view& text) {
  return u_foldCase(static_cast<UChar32>(TakeCharacter(text)), U_FOLD_CASE_DEFAULT);
}

}  // namespace

int UTwstrcmpi(std::u16string_view a, std::u16string_view b) {
  while (!a.empty() && !b.empty()) {
    if (const int difference = TakeFolded(a) - TakeFolded(b); difference != 0) return difference;
  }
  // Here at least one view is empty, and the shorter text sorts first: "ab" against "ABC" gives 0
  // - 1 = -1.
  return int{!a.empty()} - int{!b.empty()};
}

size_t UTHashWithoutCase(std::u16string_view text) {
  constexpr size_t kLargePrime = 0x100000001B3;
  // Folds as UTwstrcmpi does, so texts that compare equal also hash equal.
  size_t hash = 0;
  while (!text.empty()) hash = (hash ^ TakeFolded(text)) * kLargePrime;
  return hash;
}

std::string_view UTGetFileNameFromPath(std::string_view path) {
  // Without a slash rfind gives npos, and adding 1 wraps it to 0: the whole path is the name. A
  // path that ends in a slash gives an empty name.
  return path.substr(path.rfind('/') + 1);
}

std::u16string_view UTGetWideFileNameFromPath(std::u16string_view path) {
  return path.substr(path.rfind(u'/') + 1);
}

}  // namespace pagewright
