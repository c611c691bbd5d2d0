/*
 * Passes a template's requests for texts, elements and links to the application through callbacks.
 * Evaluation comes first: an answer becomes a text in the output list, and a request without one
 * stays in the list as it is. The render functions then serve such requests by handing the
 * application the output file. Strings for a callback are held in local `ApplicationText` objects,
 * because the records carry bare pointers that must stay valid until the callback returns.
 */
#include "filter/template/application.h"

#include <algorithm>

#include "filter/instance.h"
#include "filter/services/callbacks.h"
#include "filter/services/charsets.h"
#include "filter/template/lexer.h"
#include "framework/utility.h"

namespace pagewright {
namespace {

/// Enough to tell any name from one that is longer than a token.
constexpr size_t kCustomNameBytes = (kTokenLength + 2) * sizeof(char16_t);

/// `record` is either of the two evaluation records.
Status Evaluate(Callback code, auto record, const output::Instruction& insert, output::List& list,
                HTMLINSTANCE& instance) {
  if (!CallbackEnabled(code, instance)) return Status::kOk;
  // The answer lives on this stack frame, so the text must go into the template store before the
  // list can refer to it.
  AnswerBuffer answer;
  record.answer = &answer;
  const Status status = RaiseCallback(code, &record, instance);
  // Checked ahead of failures, because a request without an answer is no error here.
  if (status == Status::kNotHandled) {
    list.push_back(insert);
    return Status::kOk;
  }
  RETURN_IF_FAILED(status);

  // The application's length is capped at the buffer, and the text also ends at the first null: a
  // length of 5 over "ab", a null and "cd" gives "ab".
  const auto stated =
      std::span(answer.wide).first(std::min<size_t>(record.length, std::size(answer.wide)));
  const std::span<char16_t> text(stated.begin(), std::ranges::find(stated, u'\0'));
  // The view below reads the same span again, so the mapping has to leave its result in place.
  RETURN_IF_FAILED(HtmlExportMapDBText(text, record.charset, Charset::kUnicode, instance));
  const std::u16string_view characters(text.data(), text.size());
  list.push_back(statement::Text{instance.templates.store.Keep(characters), true});
  return Status::kOk;
}

}  // namespace

// The list ends at a null entry, and an empty name ends it too. Without a list no name is custom.
bool BIIsCustomElement(std::u16string_view name, HTMLINSTANCE& instance) {
  const void* const* entry = instance.session.customElements.names;
  for (; entry != nullptr && *entry != nullptr; ++entry) {
    const WideString custom = FromApplication(*entry, kCustomNameBytes, instance);
    if (custom.empty()) break;
    if (UTwstrcmpi(custom, name) == 0) return true;
  }
  return false;
}

Status BIEvaluateOEMInstruction(const statement::OemInsert& insert, output::List& list,
                                HTMLINSTANCE& instance) {
  const ApplicationText text(insert.text, instance);
  return Evaluate(Callback::kEvaluateApplicationText, EVALUATETEXTINFO{.text = text.get()}, insert,
                  list, instance);
}

Status BIEvaluateCustomElementInstruction(const statement::CustomInsert& insert, output::List& list,
                                          HTMLINSTANCE& instance) {
  const ApplicationText name(insert.name, instance), parameter(insert.parameter, instance);
  const EVALUATEELEMENTINFO record{.name = name.get(), .parameter = parameter.get()};
  return Evaluate(Callback::kEvaluateCustomElement, record, insert, list, instance);
}

Status RenderApplicationText(const statement::OemInsert& insert, IOFILE& file,
                             HTMLINSTANCE& instance) {
  const ApplicationText text(insert.text, instance);
  RENDERTEXTINFO record{&file, text.get()};
  return RaiseCallback(Callback::kRenderApplicationText, &record, instance);
}

// Unlike with `RenderApplicationText`, the callback's status does not reach the caller.
void RenderCustomElement(const statement::CustomInsert& insert, IOFILE& file,
                         HTMLINSTANCE& instance) {
  const ApplicationText name(insert.name, instance), parameter(insert.parameter, instance);
  RENDERELEMENTINFO record{&file, name.get(), parameter.get()};
  RaiseCallback(Callback::kRenderCustomElement, &record, instance);
}

std::optional<WideString> AskAlternativeLink(LinkDirection direction, HTMLINSTANCE& instance) {
  AnswerBuffer answer;
  ALTLINKINFO record{direction, &answer};
  // Only an unhandled callback gives no value. An empty answer is still a string, so the caller
  // can tell the two apart.
  if (RaiseCallback(Callback::kAlternativeLink, &record, instance) == Status::kNotHandled) {
    return std::nullopt;
  }
  return FromApplication(&answer, sizeof answer, instance);
}

}  // namespace pagewright
