/*
 * Passes the properties of a document to the builder: first those with a fixed meaning, in the
 * order of a table, then those that carry a name of their own. Blank values are left out in both
 * passes.
 */
#include "host/odf/metadata.h"

#include <string>
#include <utility>

#include "host/odf/values.h"

namespace pagewright::host::odf {
namespace {

constexpr std::pair<Name, PropertyId> kProperties[] = {
    {"dc:title"_name, PropertyId::kTitle},
    {"dc:subject"_name, PropertyId::kSubject},
    {"dc:description"_name, PropertyId::kComment},
    {"meta:keyword"_name, PropertyId::kKeywords},
    {"meta:initial-creator"_name, PropertyId::kAuthor},
    {"dc:creator"_name, PropertyId::kLastAuthor},
    {"meta:creation-date"_name, PropertyId::kCreated},
    {"dc:date"_name, PropertyId::kModified},
    {"dc:language"_name, PropertyId::kLanguage},
    {"meta:generator"_name, PropertyId::kApplication},
};

/// The texts of all elements of that name, as one list.
std::string ValueOf(Element meta, Name name) {
  // Several elements of one name become one value: the keywords "red" and "blue" give "red, blue".
  // Blank ones are skipped, so that no stray comma appears.
  std::string value;
  for (const Element property : meta) {
    if (property.name() != name || IsBlank(property.Text())) continue;
    value.append(value.empty() ? "" : ", ").append(property.Text());
  }
  return value;
}

}  // namespace

void ReadMetadata(Element meta, DocumentBuilder& builder) {
  for (const auto& [name, id] : kProperties) {
    if (const std::string value = ValueOf(meta, name); !value.empty())
      builder.Property(id, Widen(value));
  }
  for (const Element property : meta) {
    const std::string_view name = property["meta:name"_name];
    // Custom properties are not joined: each element with a name and a text is passed on by
    // itself, even if a name occurs twice.
    if (property.name() == "meta:user-defined"_name && !name.empty() && !IsBlank(property.Text())) {
      builder.Property(Widen(name), Widen(property.Text()));
    }
  }
}

}  // namespace pagewright::host::odf
