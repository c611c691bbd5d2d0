// Writing CSS declarations one by one, with the line ends between them.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "filter/common.h"
#include "filter/data/tags.h"
#include "filter/style/css.h"
#include "framework/formats.h"

namespace pagewright {

class Declarations {
 public:
  struct Keyword {
    Tag tag;
    bool applies;
  };

  /// Counting writes nothing, but finds how many declarations writing would make.
  enum class Mode { kWrite, kCount };

  Declarations(CssPlace where, HTMLINSTANCE& owner, Mode mode = Mode::kWrite)
      : place(where), instance(owner), counting_(mode == Mode::kCount) {}

  /// A declaration in pieces is its `Begin`, if that succeeds, its values and its `End`.
  bool Begin(Tag property);
  void End();

  void Points(Tag property, int64_t points);
  void Twips(Tag property, int64_t twips) { Points(property, twips / kTwipsPerPoint); }
  void Colouring(Tag property, Colour colour);
  /// All keywords that apply, or `otherwise`.
  void Keywords(Tag property, std::initializer_list<Keyword> keywords, Tag otherwise);
  void Word(Tag property, Tag keyword) { Keywords(property, {}, keyword); }

  size_t count() const { return count_; }

  const CssPlace place;
  HTMLINSTANCE& instance;

 private:
  /// Whether the value is to be written.
  bool Counted(Tag property);
  void EndLine();

  const bool counting_;
  size_t count_ = 0;
};

/// Returns whether it wrote a background.
bool DeclareParagraph(const HTMLPARAFMT& paragraph, Declarations& out);
void DeclareCharacters(const HTMLCHARFMT& characters, Declarations& out);

}  // namespace pagewright
