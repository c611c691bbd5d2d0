// The fixed part of the script that draws tab stops.
#pragma once

#include <string_view>

namespace pagewright {

/// `line` holds the span ids of each line; `inlinetabs` the line's own id and its stops in twips.
inline constexpr std::string_view kTabFunctions = R"js( function DoLineTabStops(theLine,theTabs)
 {
  var first = document.getElementById(theLine[0]);
  if (first == null) return;
  var block = first.parentNode;
  while (getComputedStyle(block).display == "inline") block = block.parentNode;
  var look = getComputedStyle(block);
  var rtl = look.direction == "rtl";
  var start = rtl ? "Right" : "Left", end = rtl ? "Left" : "Right";
  var inset = parseFloat(look["border" + start + "Width"]) + parseFloat(look["padding" + start]);

  var indent = block.firstChild;
  if (indent.style && indent.style.textIndent && !indent.style["margin" + start])
  {
   var width = indent.getBoundingClientRect().width;
   indent.style["margin" + start] = "calc(" + indent.style.textIndent + " - " + width + "px)";
  }

  for (var j=0;j<theLine.length-1;j++)
  {
   var span = document.getElementById(theLine[j]);
   var pieces = span == null ? [] : span.getClientRects();
   if (pieces.length == 0) continue;
   var box = block.getBoundingClientRect(), last = pieces[pieces.length-1];
   var current = (rtl ? box.right - last.left : last.right - box.left) - inset;
   var i = 1;
   while (i < theTabs.length && theTabs[i] <= current + 0.5) i++;
   var fits = i < theTabs.length && theTabs[i] < box.width;
   span.style["padding" + end] = fits ? (theTabs[i] - current) + "px" : "0.5em";
  }
 }
 function DoTabStops()
 {
  var inch = document.getElementById("oneinch");
  inchwidth = 96;
  if (inch != null)
  {
   inch.style.display = "block";
   inchwidth = inch.getBoundingClientRect().width;
  }
  UpdateTabUnit(inlinetabs);
  for (var i=0;i<line.length;i++)
  {
   var tabused = GetinlineTabs(i);
   if (tabused != 0) DoLineTabStops(line[i],tabused);
  }
 }
 function GetinlineTabs(linenum)
 {
  return inlinetabs[linenum] || 0;
 }
 function UpdateTabUnit(tabs)
 {
  for (var i=0;i<tabs.length;i++)
   for (var j=1;j<tabs[i].length;j++)
    tabs[i][j] = tabs[i][j]*inchwidth / 1440.0;
 }
 )js";

}  // namespace pagewright
