// The few names that every folder of the filter uses.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>

namespace pagewright {

struct HTMLINSTANCE;

/// The export's tracker, as containers take it. An allocation that fails throws `std::bad_alloc`.
using Memory = std::pmr::memory_resource;
using ByteString = std::pmr::string;
using WideString = std::pmr::u16string;

/// The number under which a part of the document can be a link's target.
using ReferenceId = uint32_t;

}  // namespace pagewright
