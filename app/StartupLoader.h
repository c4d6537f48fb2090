// What the first picture waits for, got ready while the display starts: the decoding of the
// first image named on the command line, started on the workers at once, and the kit's plain
// and bold fonts, loaded on a thread of their own. The main window's loader claims that
// decoding when the references message that names the image reaches it, and uses the same
// workers for everything else. The destructor cancels a decoding nobody claimed.
#pragma once

#include <memory>
#include <mutex>
#include <thread>

#include "DecodeJob.h"
#include "DecodePool.h"
#include "EntryRef.h"
#include "SupportDefs.h"
#include "TranslatorRoster.h"

class CStartupLoader {
public:
    // Starts the decoding, by `roster`, of the first of argv[1] to argv[argc - 1] that
    // RefsFromArguments makes a reference of, then the fonts' thread; the window's loader
    // starts the others once that picture is shown. `roster` must outlive the loader.
    CStartupLoader(int32 argc, char** argv,
                   const BTranslatorRoster& roster = *BTranslatorRoster::Default());
    ~CStartupLoader();
    CStartupLoader(const CStartupLoader&) = delete;
    CStartupLoader& operator=(const CStartupLoader&) = delete;

    std::shared_ptr<CDecodePool> Pool() const { return pool; }
    // What decodes the first image: a window decoding with other translators claims nothing.
    const BTranslatorRoster& Roster() const { return roster; }

    // The decoding of `ref` started here, if the command line named `ref` first and that
    // decoding has not been claimed yet; null otherwise.
    std::shared_ptr<CDecodeJob> Claim(const entry_ref& ref);
    // Whether the decoding, unless claimed already, has ended; for tests.
    bool UnclaimedDone();

private:
    static void LoadFonts();

    const BTranslatorRoster& roster;
    std::shared_ptr<CDecodePool> pool;
    std::mutex claiming;
    std::shared_ptr<CDecodeJob> first;
    std::jthread fonts;
};
