// Gathers the files of one drag-and-drop into a single B_REFS_RECEIVED message, so that the
// application sees a drop of several files as one request, as it would from the Open panel.
#pragma once

#include <functional>
#include <vector>

#include "EntryRef.h"

class BMessage;

namespace backend {

class DropCollector {
public:
    // Receives each finished B_REFS_RECEIVED message, with one "refs" entry per file.
    using Sink = std::function<void(BMessage& refs)>;
    explicit DropCollector(Sink sink);

    void Begin();
    // A file outside Begin() ... Complete() is a drop of its own and is sent at once.
    void AddFile(const char* path);
    // Sends what was gathered since Begin(); a drop of nothing usable sends nothing.
    void Complete();

private:
    void Send(const std::vector<entry_ref>& refs);

    Sink sink;
    bool collecting = false;
    std::vector<entry_ref> refs;
};

}  // namespace backend
