#include "filter/services/callbacks.h"

#include "filter/instance.h"
#include "filter/services/encoding.h"
#include "framework/export.h"

namespace pagewright {
namespace {

constexpr Flags<Gate> GateOf(Callback code) {
  switch (code) {
    case Callback::kBeforeCreate: return Gate::kBeforeCreate;
    case Callback::kAfterCreate: return Gate::kAfterCreate;
    case Callback::kProcessLink: return Gate::kLinks;
    case Callback::kListCustomElements:
    case Callback::kEvaluateCustomElement:
    case Callback::kRenderCustomElement: return Gate::kCustomElements;
    case Callback::kGraphicFailed: return Gate::kGraphicFailure;
    case Callback::kEvaluateApplicationText:
    case Callback::kRenderApplicationText: return Gate::kApplicationText;
    case Callback::kAlternativeLink: return Gate::kAlternativeLinks;
    case Callback::kReferenceLink:
    case Callback::kNameArchiveItem:
    case Callback::kArchiveItemDone: return Gate::kArchives;
    case Callback::kImageWritten: break;
  }
  return {};
}

template <typename Unit>
std::basic_string_view<Unit> UpToZero(const void* text, size_t bytes) {
  const auto* units = static_cast<const Unit*>(text);
  size_t length = 0;
  while (length < bytes / sizeof(Unit) && units[length] != 0) ++length;
  return {units, length};
}

}  // namespace

bool CallbackEnabled(Callback code, const HTMLINSTANCE& instance) {
  return instance.session.gates.Has(GateOf(code));
}

Status RaiseCallback(Callback code, void* record, HTMLINSTANCE& instance) {
  if (!CallbackEnabled(code, instance)) return Status::kNotHandled;
  return EXDoCallback(instance.session.handle, code, record);
}

ApplicationText::ApplicationText(std::u16string_view text, HTMLINSTANCE& instance)
    : wide_(&instance.memory), narrow_(&instance.memory), isWide_(instance.session.wideCallbacks) {
  if (isWide_) {
    wide_ = text;
  } else {
    narrow_.resize(text.size());
    narrow_.resize(HtmlProcessDoCharacterConversion(narrow_, Encoding::kBytes, DescribeWide(text)));
  }
}

const void* ApplicationText::get() const {
  if (isWide_) return wide_.c_str();
  return narrow_.c_str();
}

WideString FromApplication(const void* text, size_t bytes, HTMLINSTANCE& instance) {
  if (text == nullptr) return WideString(&instance.memory);
  if (instance.session.wideCallbacks) {
    return WideString(UpToZero<char16_t>(text, bytes), &instance.memory);
  }
  return EUStrToWCS(UpToZero<char>(text, bytes), &instance.memory);
}

}  // namespace pagewright
