// Memory for a bitmap's pixels. Pictures of photograph size get a mapping of their own, of
// small pages, so that their memory goes back to the system as soon as the bitmap is freed;
// smaller pixel blocks come from the heap. Huge pages made a start right after another one
// faster, but one after a few idle seconds slower, since the kernel must then compact memory
// to find them (docs/performance.md).
//
// A program that frees and makes pictures of one size many times over, as a viewer opening
// a camera's folder within a memory budget does, may have freed mappings kept for the next
// block of the same length: a fresh mapping costs a page fault for each of its pages when
// first written, and unmapping a pass over them. Any thread.
#pragma once

#include <cstddef>

namespace pixel_memory {

// Whether a new block must read as zeros, or may hold anything, for a writer that fills it all.
enum class Contents { Zeroed, Undefined };

// `length` bytes; null when there is no memory.
void* Allocate(size_t length, Contents contents);
// Makes every page of a block present now, in one call rather than a fault a page, for a
// writer that reaches all of its pages at once and out of order (a turned picture's first
// band writes into every row). Nothing for a block from the heap.
void Prefault(void* pixels, size_t length);
// Gives back a block from Allocate, which must be given the same length.
void Release(void* pixels, size_t length);

// Keeps released mappings, `bytes` of them at most (those released first go first), for
// blocks of the same length. 0, the default, gives back at once every mapping kept and
// every one released from then on.
void KeepReleased(size_t bytes);
// What is kept now.
size_t KeptBytes();

}  // namespace pixel_memory
