// Reads drawings: pictures, text boxes, and the text of shapes.
#pragma once

#include <span>

#include "host/odf/reading.h"
#include "host/odf/xml.h"

namespace pagewright::host::odf {

/// A frame, a shape, or a group or link that holds some.
bool IsDrawing(Name name);
bool IsPicture(Element drawing);
/// A shape without text shows nothing.
bool ShowsAnything(Element drawing);
/// Whether the drawing has a place of its own beside the text.
bool IsPlaced(Element drawing);
/// Whether a paragraph anchors several drawings that are placed.
bool HasLayout(Element paragraph);

void EmbedPicture(Element frame, Reading& reading);
/// The drawings of one paragraph or cell, each as a frame.
void ReadFrames(std::span<const Element> drawings, Reading& reading);

}  // namespace pagewright::host::odf
