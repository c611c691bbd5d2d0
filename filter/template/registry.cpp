#include "filter/template/registry.h"

namespace pagewright {

LINKREQUEST& AnchorRegistry::Request(ReferenceId id, const Template* source) {
  LINKREQUEST** link = &firstWithId_[id];
  for (; *link != nullptr; link = &(*link)->nextWithId) {
    const Template* own = (*link)->source;
    if (source == nullptr || own == nullptr || own == source) return **link;
  }
  return *(*link = &Add(id));
}

LINKREQUEST& AnchorRegistry::RequestFile(const Template& source) {
  if (const auto found = firstOfTemplate_.find(&source); found != firstOfTemplate_.end()) {
    return *found->second;
  }
  LINKREQUEST& request = Add(0);
  Assign(request, source);
  return request;
}

void AnchorRegistry::Assign(LINKREQUEST& request, const Template& source) {
  request.source = &source;
  firstOfTemplate_.try_emplace(&source, &request);
  waiting_.insert(request.serial);
}

LINKREQUEST* AnchorRegistry::TakeWaiting() {
  if (waiting_.empty()) return nullptr;
  return &requests_[waiting_.extract(waiting_.begin()).value()];
}

void AnchorRegistry::NoteInserted(ReferenceId id, BIFILE& file) {
  for (LINKREQUEST* request = &Request(id); request != nullptr; request = request->nextWithId) {
    const bool fits = request->source == nullptr || request->source == file.source;
    if (fits && request->file == nullptr) Settle(*request, file);
  }
}

void AnchorRegistry::NoteAnchor(ReferenceId id, PieceRef place) {
  for (LINKREQUEST* request = &Request(id); request != nullptr; request = request->nextWithId) {
    if (request->file == nullptr) Settle(*request, *place.file);
    if (request->file == place.file && !request->piece) request->piece = place.index;
  }
}

const LINKREQUEST* AnchorRegistry::Find(ReferenceId id, const Template* from) const {
  const auto found = firstWithId_.find(id);
  if (found == firstWithId_.end()) return nullptr;
  const LINKREQUEST* request = found->second;
  while (request->source != from && request->nextWithId != nullptr) request = request->nextWithId;
  return request;
}

LINKREQUEST& AnchorRegistry::Add(ReferenceId id) {
  return requests_.emplace_back(LINKREQUEST{.serial = requests_.size(), .id = id});
}

void AnchorRegistry::Settle(LINKREQUEST& request, BIFILE& file) {
  request.source = file.source;
  request.file = &file;
  firstOfTemplate_.try_emplace(file.source, &request);
  waiting_.erase(request.serial);
}

}  // namespace pagewright
