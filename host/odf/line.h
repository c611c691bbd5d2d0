// Reads the content of a paragraph or of a sheet's cell: text, spans, links, notes and anchors.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

class Line {
 public:
  /// The builder has begun `block`, whose text is formatted as `text`.
  Line(Element block, const Run& text, Reading& reading)
      : block_(block), text_(text), format_(text.format), reading_(reading) {}

  /// The content of an element.
  void Read(Element parent) { ReadContent(parent, text_); }
  /// An element itself.
  void Add(Element element) { ReadElement(element, text_); }
  void Add(std::string_view text) { AddText(text, text_); }
  /// Begins the next paragraph of a cell.
  void Break();
  /// Adds the frames. They come last, since text behind one would run on in its last paragraph.
  void Finish();

 private:
  void ReadContent(Element parent, const Run& run);
  void ReadElement(Element element, const Run& run);
  void ReadOther(Element element, const Run& run);
  const Run& RunOf(Element span, const Run& outer);
  void Use(const Run& run);
  void AddText(std::string_view text, const Run& run);
  void AddSpaces(Element spaces, const Run& run);
  void AddSpecial(SpecialChar character, const Run& run);
  void AddIndexEntry(std::string_view text);
  void ReadLink(Element link, const Run& run);
  void ReadNote(Element note, const Run& run);
  void ReadAnnotation(Element annotation);
  void ReadDrawing(Element drawing, const Run& run);

  Element block_;
  const Run& text_;
  CharFormat format_;  ///< The builder's.
  Reading& reading_;
  bool afterSpace_ = true;
  bool inLink_ = false;
  std::optional<bool> hasLayout_;
  std::vector<Element> frames_;
};

}  // namespace pagewright::host::odf
