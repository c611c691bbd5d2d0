/*
 * Sets the writer up for one insert and hands over its results at the end. Preparing must come
 * before any writing, since it discards the state of the insert before.
 */
#include "filter/writer/insert.h"

#include <utility>

#include "filter/instance.h"
#include "filter/writer/cuts.h"

namespace pagewright {

void HtmlExportPrepareForInsert(const InsertLimits& limits, HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  // Members not named here return to their defaults; only the memory is carried over.
  insert = {.memory = insert.memory, .limits = limits};
  instance.writer.log.Reset(limits.buffered);
  instance.writer.context = {};

  // The limit is given in characters, which take two bytes in all but the single-byte charsets.
  insert.hardLimit = uint64_t{limits.truncate} * (IsSingleByte(instance.charset.output) ? 1 : 2);
  if (insert.hardLimit != 0 && !limits.grid) insert.limitedFrom = 0;

  insert.imageSizeLimit = limits.grid && limits.gridGraphics != 0
                              ? limits.firstPartImageBytes / limits.gridGraphics
                              : limits.laterPartImageBytes;
}

InsertResults HtmlExportGetInsertResults(HTMLINSTANCE& instance) {
  INSERTSTATE& insert = instance.writer.insert;
  // No cut follows the last part, so it is ended here, before the results are moved out.
  EndPart(insert.progress, insert);
  return std::move(insert.results);
}

}  // namespace pagewright
