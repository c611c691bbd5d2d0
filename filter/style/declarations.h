// Writing CSS declarations one by one, with the line ends between them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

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

  /// With an `attribute`, the declarations go into it, which is begun only when the first of
  /// them is allowed: an empty attribute says nothing.
  Declarations(CssPlace where, HTMLINSTANCE& owner, std::optional<Tag> attribute = std::nullopt)
      : place(where), instance(owner), attribute_(attribute) {}

  /// A declaration in pieces is its `Begin`, if that succeeds, its values and its `End`.
  bool Begin(Tag property);
  void End();

  void Points(Tag property, int64_t points);
  void Twips(Tag property, int64_t twips) { Points(property, twips / kTwipsPerPoint); }
  void Colouring(Tag property, Colour colour);
  /// All keywords that apply, or `otherwise`.
  void Keywords(Tag property, std::initializer_list<Keyword> keywords, Tag otherwise);
  void Word(Tag property, Tag keyword) { Keywords(property, {}, keyword); }

  /// Whether the attribute was begun, and so has to be closed.
  bool opened() const { return opened_; }

  const CssPlace place;
  HTMLINSTANCE& instance;

 private:
  /// Whether the declaration of `property` may be written, with the attribute begun before it.
  bool Ready(Tag property);
  void EndLine();

  std::optional<Tag> attribute_;
  bool opened_ = false;
};

/// Returns whether it wrote a background.
bool DeclareParagraph(const HTMLPARAFMT& paragraph, Declarations& out);
void DeclareCharacters(const HTMLCHARFMT& characters, Declarations& out);

}  // namespace pagewright
