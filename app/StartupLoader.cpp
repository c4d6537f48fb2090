#include "StartupLoader.h"

#include <algorithm>

#include "Font.h"
#include "Message.h"
#include "PathArguments.h"
#include "PictureLoader.h"

// The pictures are what the first frame waits for longest: their decodings start before the
// fonts' thread does. The first one decodes beside the others: on their own, the other
// workers would wait for it, and then for the window to show it, before they began.
CStartupLoader::CStartupLoader(int32 argc, char** argv, const BTranslatorRoster& givenRoster,
                               uint64 budget)
    : roster(givenRoster), pool(std::make_shared<CDecodePool>()) {
    const BMessage refs = RefsFromArguments(argc, argv);
    const uint64 photographs = std::max(uint64(1), budget / CPictureLoader::kFirstEstimate);
    const int32 most = int32(std::min(uint64(pool->WorkerCount()), photographs));
    entry_ref ref;
    for (int32 i = 0; i < most && refs.FindRef("refs", i, &ref) == B_OK; i++) {
        ahead.push_back(std::make_shared<CDecodeJob>(givenRoster, ref));
        pool->Submit(ahead.back());
    }
    fonts = std::jthread([] { LoadFonts(); });
}

CStartupLoader::~CStartupLoader() {
    for (const std::shared_ptr<CDecodeJob>& job : ahead) {
        if (job != nullptr)
            job->Cancel();
    }
}

// A font loads its face when first measured: reading fontconfig's configuration and the
// font files here keeps them off the menu bar's and the title bars' first layout.
void CStartupLoader::LoadFonts() {
    font_height height;
    be_plain_font->GetHeight(&height);
    be_bold_font->GetHeight(&height);
}

std::shared_ptr<CDecodeJob> CStartupLoader::Claim(const entry_ref& ref) {
    std::lock_guard lock(claiming);
    for (std::shared_ptr<CDecodeJob>& job : ahead) {
        if (job != nullptr && job->Ref() == ref)
            return std::move(job);
    }
    return nullptr;
}

bool CStartupLoader::UnclaimedDone() {
    std::lock_guard lock(claiming);
    return std::all_of(ahead.begin(), ahead.end(), [](const std::shared_ptr<CDecodeJob>& job) {
        return job == nullptr || job->Done();
    });
}
