// The list for records that others point to: they stay where they are while the list grows.
#pragma once

#include <list>

namespace pagewright {

template <typename Record>
using EULIST = std::pmr::list<Record>;

}  // namespace pagewright
