#include "tests/filter/template/documents.h"

namespace pagewright::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;

struct TemplateError {
  std::string text;
  Status status;
  const char* marked;  ///< Null where no word is to blame.
};

const TemplateError kErrors[] = {
    {"{## insert element=title", Status::kUnexpectedEnd},
    {"{## comment} open", Status::kUnexpectedEnd, "comment"},
    {"{## insert element=nonsense}", Status::kUnknownElement, "nonsense"},
    {"{## insert element=body", Status::kUnknownElement, "body"},
    {"{## insert element=\"body</p>", Status::kUnknownElement, "&quot;body&lt;/p&gt;"},
    {"{## if element=toc}", Status::kUnknownElement, "toc"},
    {"{## repeat element=sections foo=1}", Status::kUnknownElement, "foo"},
    {"{## insert element=sheets.1.title}", Status::kUnknownElement, "title"},
    {"{## insert element=sections.2147483650.body}", Status::kUnknownElement, "2147483650"},
    {"{## insert element=sections}", Status::kUnknownElement, "sections"},
    {"{## insert element=property.all}", Status::kUnknownElement, "all"},
    {"{## insert element=sections.1}", Status::kIncompletePath, "1"},
    {"{## insert element=pragma}", Status::kIncompletePath, "pragma"},
    {"{## insert element=title}{## /insert now}", Status::kBadEndTag, "now"},
    {"{## insert element title}", Status::kMissingEquals, "title"},
    {"{## if element=title}{## /if now}", Status::kMissingCloser, "now"},
    {"{## /if now}", Status::kUnmatchedEnd, "/if"},
    {"{## if}", Status::kIfWithoutElement, "if"},
    {"{## include file=a}", Status::kIncludeWithoutTemplate, "file"},
    {"{## if element=type value=", Status::kMissingSectionType},
    {"{## link element=body top template=a}", Status::kBadLinkTarget, "template"},
    {"{## insert width=3 element=image}", Status::kBadInsert, "width"},
    {"{## insert element=title element=title}", Status::kBadInsert, "element"},
    {"{## insert element=body.titel}", Status::kBadInsert, "titel"},
    {"{## insert number=body.titel}", Status::kBadInsert, "titel"},
    {"{## insert element=body suppress=", Status::kBadInsert},
    {"{## insert element=decompressedfile}", Status::kBadInsert, "decompressedfile"},
    {"{## repeat element=sections sort=size}", Status::kBadRepeat, "size"},
    {"{## include template=missing}", Status::kTemplateNotFound, "missing"},
    {"{## repeat element=sections}{## else}", Status::kUnclosedRepeat, "repeat"},
    {"{## if element=title}\nmore\n", Status::kUnclosedIf, "if"},
    {"{## ignore} open", Status::kUnclosedIgnore, "ignore"},
    {"{## repeat element=sections.1.body}", Status::kNotRepeatable, "body"},
    {"{## insert element=}", Status::kEmptyPath},
    {"{## /if}", Status::kUnmatchedEnd, "/if"},
    {"{## if element=type value=xy}", Status::kUnknownSectionType, "xy"},
    {"{## if element=type value=\"\"}", Status::kUnknownSectionType, "&quot;&quot;"},
    {"{## if element=type}", Status::kTypeWithoutValue, "type"},
    {"{## if element=title perhaps}", Status::kBadIf, "perhaps"},
    {"{## if element=body.comments}", Status::kBadIf, "comments"},
    {"{## link element=property.title}", Status::kBadLink, "title"},
    {"{## link element=body.titel}", Status::kBadLink, "titel"},
    {"{## link element=sections}", Status::kBadLinkTarget, "sections"},
    {"{## link}", Status::kEmptyLink, "link"},
    {"{## insert number=sections.1.value}", Status::kBadNumberPath, "value"},
    {"{## insert number=sections}", Status::kBadNumberPath, "sections"},
    {"{## else}", Status::kMisplacedElse, "else"},
    {"{## if element=title}{## else}{## else}", Status::kMisplacedElse, "else"},
    {"{## if element=title condition=maybe}", Status::kBadCondition, "maybe"},
    {"{## insert element=" + Times(20, "headings.1.") + "body}", Status::kTooManySteps},
    {"{## if element=type value=}", Status::kEmptySectionType},
    {"{## if element=title}{## else}{## elseif element=title}", Status::kMisplacedElseIf, "elseif"},
    {"{## anchor aref=next}", Status::kBadAnchor, "next"},
    {"{## insert goanchor=next label=}", Status::kEmptyLabel},
    {"{## insert goanchor=next label=\"\"}", Status::kEmptyLabel, "&quot;&quot;"},
    {"{zemoins anchor=prev label=\"\"}", Status::kEmptyLabel, "&quot;&quot;"},
    {"{## unit}{## footer}{## repeat element=sections}", Status::kRepeatInHeader, "repeat"},
    {"{## unit}{## header}{## insert element=sections.all.body}", Status::kRepeatInHeader},
    {"{## option colour=red}", Status::kUnknownAttribute, "colour"},
    {"{## option jpeg_quality=high}", Status::kBadAttributeValue, "high"},
    {"{## insert element=title truncate=4}", Status::kBadAttributeValue, "4"},
    {"{## header}", Status::kBadUnit, "header"},
    {"{## unit}{## header}{## /unit}", Status::kBadUnit, "/unit"},
    {"{## graphic path=missing}", Status::kNoSuchFile, "missing"},
    {Times(100'000, "{## unit}"), Status::kNestedTooDeep, "unit"},
    {"{## include template=template.htm}", Status::kNestedTooDeep, "include"},
};

std::string Marked(std::string_view word) {
  return "<a name=\"err\"></a>" + std::string(word) + "</strong>";
}

TEST(BrokenTemplates, GetAReportThatMarksThePlace) {
  for (const auto& [text, status, marked] : kErrors) {
    SCOPED_TRACE(text.substr(0, 80));
    const Output output = Render(text);
    EXPECT_EQ(output.status, status);
    ASSERT_EQ(output.files.size(), 2U);
    EXPECT_EQ(TargetOf(output.root(), "out0001.htm"), "out0001.htm");
    const std::string& report = output.files.at("out0001.htm");
    EXPECT_EQ(NestingFault(report), "");
    EXPECT_THAT(report, HasSubstr(std::to_string(static_cast<uint32_t>(status))));
    if (marked != nullptr) {
      EXPECT_THAT(report, HasSubstr(Marked(marked)));
    }
  }
}

TEST(BrokenTemplates, AreShownAsTextWithTheErrorBehindItsLine) {
  const Output output = Render("{## if element=body}{## include template=\"<b>.htm\"}{## /if}",
                               {.files = {{"<b>.htm", "<p>é\n{## /if} & more\n<last>"}}});
  EXPECT_EQ(output.status, Status::kUnmatchedEnd);
  ASSERT_EQ(output.files.size(), 2U);
  EXPECT_THAT(output.files.at("out0001.htm"),
              AllOf(HasSubstr("&lt;b&gt;.htm</title>"), HasSubstr("&lt;p&gt;é\n{##&#160;"),
                    testing::ContainsRegex("&amp;&#160;more.*1575.*&lt;last&gt;")));
}

TEST(BrokenTemplates, HaveNoReportWhereNoPlaceIsToBlame) {
  const Output missing = Render("{## link template=missing.htm}");
  EXPECT_EQ(missing.status, Status::kTemplateNotFound);
  EXPECT_TRUE(missing.files.empty());

  const Settings withClasses{.options = {{Option::kFlavour, 23}}};
  EXPECT_EQ(Render("{## insert element=body}", withClasses).status, Status::kMissingStyleSheetLink);
  EXPECT_EQ(Render("{## insert element=body suppress=tags}", withClasses).status, Status::kOk);
}

TEST(HostileTemplates, EndAtALimit) {
  const std::string repeats =
      Times(40, "{## repeat element=footnotes}" + Times(50, "{## graphic}"));
  EXPECT_EQ(Render(repeats + Times(40, "{## /repeat}")).status, Status::kTemplateOverLimit);

  Settings doubling{.files = {{"40", ""}}};
  for (int file = 0; file < 40; ++file) {
    doubling.files[std::to_string(file)] =
        Times(2, "{## include template=" + std::to_string(file + 1) + "}");
  }
  EXPECT_EQ(Render("{## include template=0}", doubling).status, Status::kTemplateOverLimit);
}

}  // namespace
}  // namespace pagewright::test
