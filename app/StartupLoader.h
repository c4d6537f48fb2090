// What the first pictures wait for, got ready while the display starts: the decodings of the
// first images named on the command line, one for each worker, started at once, and the
// kit's plain and bold fonts, loaded on a thread of their own. The main window's loader claims
// those decodings when the references message that names the images reaches it, and uses
// the same workers for everything else. The destructor cancels the decodings nobody claimed.
#pragma once

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "DecodeJob.h"
#include "DecodePool.h"
#include "EntryRef.h"
#include "MemoryBudget.h"
#include "SupportDefs.h"
#include "TranslatorRoster.h"

class CStartupLoader {
public:
    // Starts the decoding, by `roster`, of the first of argv[1] to argv[argc - 1] that
    // RefsFromArguments makes references of, as many as there are workers and the memory
    // budget has room for photographs, at least one; then the fonts' thread. The window's
    // loader starts the others. `roster` must outlive the loader.
    CStartupLoader(int32 argc, char** argv,
                   const BTranslatorRoster& roster = *BTranslatorRoster::Default(),
                   uint64 budget = MemoryBudget());
    ~CStartupLoader();
    CStartupLoader(const CStartupLoader&) = delete;
    CStartupLoader& operator=(const CStartupLoader&) = delete;

    std::shared_ptr<CDecodePool> Pool() const { return pool; }
    // What decodes the first image: a window decoding with other translators claims nothing.
    const BTranslatorRoster& Roster() const { return roster; }

    // The first decoding of `ref` started here and not claimed yet; null when there is none.
    std::shared_ptr<CDecodeJob> Claim(const entry_ref& ref);
    // Whether the decodings not claimed yet have ended; for tests.
    bool UnclaimedDone();

private:
    static void LoadFonts();

    const BTranslatorRoster& roster;
    std::shared_ptr<CDecodePool> pool;
    std::mutex claiming;
    // In the command line's order; the claimed ones are null.
    std::vector<std::shared_ptr<CDecodeJob>> ahead;
    std::jthread fonts;
};
