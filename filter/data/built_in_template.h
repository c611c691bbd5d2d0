// The template of an export that names none.
#pragma once

#include <string_view>

namespace pagewright {

// clang-format off
inline constexpr std::string_view kBuiltInTemplate =
    "{## unit}{## header}<html>\r\n"
    "<head>\r\n"
    R"(<meta http-equiv="content-type" )"
    R"(content="text/html; charset={## insert element=pragma.charset}" />)" "\r\n"
    "<title>{## if element=title}{## insert element=title suppress=tags}"
    "{## elseif element=property.title}{## insert element=property.title}{## else}"
    "{## insert element=pragma.sourcefilename}{## /if}</title>\r\n"
    "{## if element=pragma.cssfile}"
    R"(<link rel="stylesheet" href="{## insert element=pragma.cssfile}" />)" "\r\n"
    "{## /if}{## if element=pragma.jsfile}"
    R"(<script language="Javascript1.2" src="{## insert element=pragma.jsfile}"></script>)"
    "\r\n"
    "{## /if}</head>\r\n"
    "{## if element=pragma.jsfile}<body onload=\"DoTabStops()\">\r\n"
    R"(<span id="oneinch" style="width: 1in"></span>{## else}<body>{## /if})" "\r\n"
    R"({## anchor aref="prev" format="<a href=\"%url\">Prev</a><br />\r\n"}{## /header})"
    "{## if element=type value=ar}"
    "{## unit}<p><b>Contents of {## insert element=pragma.sourcefilename}</b></p>\r\n"
    "{## header}<p>{## /header}{## repeat element=sections}{## insert element=body}"
    "{## if element=sections.next.body}<br />\r\n"
    "{## /if}{## /repeat}{## footer}</p>\r\n"
    "{## /footer}{## /unit}{## else}{## repeat element=sections}{## if element=type value=wp}"
    "{## unit}{## insert element=bodyorimage}\r\n"
    "{## if element=footnotes.1.body}<br />\r\n"
    "{## repeat element=footnotes}{## insert element=footnotes.current.body}<br />\r\n"
    "{## /repeat}{## /if}{## if element=endnotes.1.body}<br />\r\n"
    "{## repeat element=endnotes}{## insert element=endnotes.current.body}<br />\r\n"
    "{## /repeat}{## /if}{## /unit}{## elseif element=type value=pr}{## unit break}"
    "{## insert element=bodyorimage width=640}\r\n"
    "{## footer}{## if element=slides.next.bodyorimage}<hr /><br />{## /if}{## /footer}"
    "{## /unit}{## else}{## unit break}{## header}"
    "{## if element=title}<h1>{## insert element=title suppress=tags}</h1>\r\n"
    "{## /if}{## /header}{## insert element=bodyorimage}"
    "{## if element=sections.next.bodyorimage}\r\n"
    "<hr /><br />\r\n"
    "{## /if}{## /unit}{## /if}{## /repeat}{## /if}{## footer}"
    R"({## anchor aref="next" format="\r\n<br clear=\"all\" /><a href=\"%url\">Next</a>\r\n"})"
    "</body>\r\n"
    "</html>{## /footer}{## /unit}";
// clang-format on

inline constexpr std::u16string_view kBuiltInTemplateName = u"internal default template";

}  // namespace pagewright
