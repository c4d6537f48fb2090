/*
 * Batches the files added between Begin and Complete and hands the sink one message, by reference,
 * for the length of the call.
 */
#include "DropCollector.h"

#include "AppDefs.h"
#include "Message.h"

namespace backend {

DropCollector::DropCollector(Sink givenSink) : sink(std::move(givenSink)) {}

void DropCollector::Begin() {
    collecting = true;
    // Drops whatever an earlier batch without a Complete left behind.
    refs.clear();
}

void DropCollector::AddFile(const char* path) {
    entry_ref ref(path);
    if (ref.path.empty())
        return;
    if (collecting)
        refs.push_back(std::move(ref));
    else
        Send({ref});
}

void DropCollector::Complete() {
    collecting = false;
    Send(refs);
    refs.clear();
}

void DropCollector::Send(const std::vector<entry_ref>& givenRefs) {
    if (givenRefs.empty())
        return;
    BMessage message(B_REFS_RECEIVED);
    for (const entry_ref& ref : givenRefs)
        message.AddRef("refs", &ref);
    sink(message);
}

}  // namespace backend
