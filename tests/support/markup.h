// Reads exported pages the way a browser would, as far as tests need it. Pages are in UTF-8.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pagewright::test {

/// Empty when every element and comment is closed, and in the right order; else the first fault.
std::string NestingFault(std::string_view page);

/// The text outside the head and outside comments, with references resolved.
std::string VisibleText(std::string_view page);

/// The values of `attribute` on the elements named `element`, in order, with references resolved.
std::vector<std::string> AttributeValues(std::string_view page, std::string_view element,
                                         std::string_view attribute);

/// The columns of each row that a browser shows, of the outermost table of `page`: its cells and
/// those of rows above that span into it. A row with the style "display: none" shows nothing.
std::vector<uint32_t> ShownRowWidths(std::string_view page);

/// Empty when every link among `files` leads to one of them and to an anchor that it has.
/// Links with a scheme are passed over.
std::string LinkFault(const std::map<std::string, std::string>& files);

/// `bytes` in the charset of that name, as UTF-8.
std::string Decode(std::string_view bytes, const char* charset);

}  // namespace pagewright::test
