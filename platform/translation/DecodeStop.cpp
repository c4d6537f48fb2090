/*
 * Keeps the stop flag the current thread's decoders poll; nested stops restore the outer flag, so
 * the innermost must end first.
 */
#include "DecodeStop.h"

namespace {

thread_local const std::atomic<bool>* current = nullptr;

}  // namespace

DecodeStop::DecodeStop(const std::atomic<bool>& flag) : previous(current) {
    current = &flag;
}

DecodeStop::~DecodeStop() {
    current = previous;
}

bool DecodeStop::Requested() {
    return current != nullptr && current->load(std::memory_order_relaxed);
}
