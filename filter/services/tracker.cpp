/*
 * Puts a link before each block it hands out and keeps the blocks in a ring, so that one can be
 * freed in constant time and the destructor can free the rest. Containers come in through
 * `do_allocate`, which checks a bound of its own before it calls `EUmalloc`.
 */
#include "filter/services/tracker.h"

#include <cstdint>
#include <new>
#include <utility>

#include "framework/utility.h"

namespace pagewright {

EUBUFLIST::~EUBUFLIST() {
  // The next link is read before the block that holds it is released.
  for (Link* link = ring_.next; link != &ring_;) Release(std::exchange(link, link->next));
}

// The link's own owner counts, since `Bind` may have changed the tracker's after the block was
// made.
void EUBUFLIST::Release(Link* link) { UTGlobalFreeFunction(link->owner, link, link->size); }

void* EUBUFLIST::EUmalloc(size_t size) {
  if (size > SIZE_MAX - sizeof(Link)) throw std::bad_alloc();
  void* memory = UTGlobalAllocFunction(owner_, sizeof(Link) + size);
  if (memory == nullptr) {
    // The bound refuses only what is more than its room; the machine leaves the room as it was.
    if (UTGlobalRoomFunction(owner_) < sizeof(Link) + size) throw OverMemoryBound();
    throw std::bad_alloc();
  }
  Link* link = new (memory) Link{&ring_, ring_.next, owner_, sizeof(Link) + size};
  ring_.next->previous = link;
  ring_.next = link;
  return link + 1;
}

void EUBUFLIST::EUfree(void* block) {
  if (block == nullptr) return;
  Link* link = static_cast<Link*>(block) - 1;
  link->previous->next = link->next;
  link->next->previous = link->previous;
  Release(link);
}

void* EUBUFLIST::do_allocate(size_t size, size_t alignment) {
  if (alignment > alignof(Link)) throw std::bad_alloc();
  if (size > kMaxContainerBytes - containerBytes_) throw OverMemoryBound();
  void* block = EUmalloc(size);
  // Counted only once the block exists, so a throw leaves the sum right.
  containerBytes_ += size;
  return block;
}

void EUBUFLIST::do_deallocate(void* block, size_t size, size_t) {
  containerBytes_ -= size;
  EUfree(block);
}

}  // namespace pagewright
