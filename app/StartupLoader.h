// What the first picture waits for, got ready while the display starts: the kit's plain and
// bold fonts, loaded on a thread of their own, and the decoding of the first images named on
// the command line, started on the workers at once. The main window's loader claims each of
// those decodings when the references message that names the image reaches it, and uses
// the same workers for everything else. The destructor cancels the decodings nobody claimed.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "DecodeJob.h"
#include "DecodePool.h"
#include "EntryRef.h"
#include "SupportDefs.h"

class CStartupLoader {
public:
    // Starts the fonts' thread and the decoding of the first images of argv[1] to
    // argv[argc - 1], as RefsFromArguments makes references of them: two for each worker,
    // enough to keep them busy until the window's loader takes over.
    CStartupLoader(int32 argc, char** argv);
    ~CStartupLoader();
    CStartupLoader(const CStartupLoader&) = delete;
    CStartupLoader& operator=(const CStartupLoader&) = delete;

    std::shared_ptr<CDecodePool> Pool() const { return pool; }

    // The decoding of `ref` started here, if the command line named `ref` and that decoding
    // has not been claimed yet (a path named twice is claimed twice); null otherwise.
    std::shared_ptr<CDecodeJob> Claim(const entry_ref& ref);
    // Whether every decoding not claimed yet has ended; for tests.
    bool UnclaimedDone();

private:
    static void LoadFonts();

    std::shared_ptr<CDecodePool> pool;
    std::mutex claiming;
    std::vector<std::shared_ptr<CDecodeJob>> unclaimed;
    std::jthread fonts;
};
