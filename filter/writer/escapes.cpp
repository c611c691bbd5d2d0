/*
 * Supplies the no-break space entity that the flavour allows, and works out from the output
 * charset, when writing begins, the continuation text and whether code 160 can be written as it
 * is.
 */
#include "filter/writer/escapes.h"

#include "filter/instance.h"
#include "filter/services/charsets.h"
#include "filter/writer/content.h"
#include "filter/writer/output.h"

namespace pagewright {

std::string_view NoBreakSpaceEntity(const HTMLINSTANCE& instance) {
  return instance.Has(Feature::kNamedNoBreakSpace) ? "&nbsp;" : "&#160;";
}

void BeginWriting(HTMLINSTANCE& instance) {
  WriterState& writer = instance.writer;
  const CharsetState& charset = instance.charset;

  // A text may be cut while it is shifted away from ASCII.
  JisSet set = charset.output == Charset::kIso2022Jp ? JisSet::kTwoByte : JisSet::kAscii;
  writer.continuation = HtmlExportJISEscapeSequence(u'.', set);
  AppendAscii("...", charset.encoding, writer.continuation);

  // The code is converted in place, so it comes back unchanged only if the output charset gives it
  // the same value.
  char16_t code = kNoBreakCode;
  instance.Keep(MapExactly({&code, 1}, Charset::kUnicode, charset.output, instance));
  writer.hasNoBreakSpaceAt160 = code == kNoBreakCode;
}

}  // namespace pagewright
