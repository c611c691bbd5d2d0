// Everything that the filter knows about one export.
#pragma once

#include "filter/element/state.h"
#include "filter/entry/state.h"
#include "filter/para/state.h"
#include "filter/process/state.h"
#include "filter/services/state.h"
#include "filter/services/tracker.h"
#include "filter/style/state.h"
#include "filter/table/state.h"
#include "filter/template/state.h"
#include "filter/writer/flavour.h"
#include "filter/writer/state.h"
#include "framework/status.h"

namespace pagewright {

struct HTMLINSTANCE {
  EUBUFLIST memory;  ///< First, so that it outlives every container below.

  /// The first failed write or close, or the first limit passed. Once it is set the writers write
  /// nothing, and it is the status of the export whatever its callers made of it.
  Status failure = Status::kOk;

  ExportState session{&memory};
  HTMLOPTIONS options{&memory};
  Flavour flavour;
  FileState files{&memory};
  CharsetState charset{&memory};
  GraphicsState graphics{&memory};
  WriterState writer{&memory};
  TemplateState templates{&memory};
  ElementState elements{&memory};
  SectionState section;
  ProcessState process{&memory};
  StyleState style{&memory};
  HTMLPARASTATE para{&memory};
  TabState tabs{&memory};
  TableState tables{&memory};

  /// Keeps `status` if it is the export's first failure, and gives it back.
  Status Keep(Status status) {
    if (!Failed(failure)) failure = status;
    return status;
  }

  bool Allows(Tag tag) const { return flavour.Allows(tag); }
  bool Has(Feature feature) const { return flavour.Has(feature); }
};

}  // namespace pagewright
