// What templates ask of the application: its own texts and elements, and links beyond the output.
#pragma once

#include <optional>
#include <string_view>

#include "filter/common.h"
#include "filter/template/instructions.h"
#include "filter/template/pages.h"
#include "framework/callbacks.h"
#include "framework/file.h"
#include "framework/status.h"

namespace pagewright {

bool BIIsCustomElement(std::u16string_view name, HTMLINSTANCE& instance);

// Each appends the application's answer, or, without one, the insert itself, so that rendering
// asks again. With its gate shut it appends nothing.
Status BIEvaluateOEMInstruction(const statement::OemInsert& insert, output::List& list,
                                HTMLINSTANCE& instance);
Status BIEvaluateCustomElementInstruction(const statement::CustomInsert& insert, output::List& list,
                                          HTMLINSTANCE& instance);

// Each lets the application write into `file`.
Status RenderApplicationText(const statement::OemInsert& insert, IOFILE& file,
                             HTMLINSTANCE& instance);
void RenderCustomElement(const statement::CustomInsert& insert, IOFILE& file,
                         HTMLINSTANCE& instance);

/// The URL of what comes before the first piece, or behind the last.
std::optional<WideString> AskAlternativeLink(LinkDirection direction, HTMLINSTANCE& instance);

}  // namespace pagewright
