// Asking the application.
#pragma once

#include <string_view>

#include "filter/common.h"
#include "framework/callbacks.h"
#include "framework/status.h"

namespace pagewright {

/// Whether the application lets the callback be raised.
bool CallbackEnabled(Callback code, const HTMLINSTANCE& instance);

/// The application's answer, or `Status::kNotHandled` without asking when the gate is shut.
Status RaiseCallback(Callback code, void* record, HTMLINSTANCE& instance);

/// A text in the width that the application takes, for as long as this lives.
class ApplicationText {
 public:
  ApplicationText(std::u16string_view text, HTMLINSTANCE& instance);
  const void* get() const;

 private:
  WideString wide_;
  ByteString narrow_;
  bool isWide_;
};

/// A zero-terminated text of the application, of which at most `bytes` are read.
WideString FromApplication(const void* text, size_t bytes, HTMLINSTANCE& instance);

}  // namespace pagewright
