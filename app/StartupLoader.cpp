#include "StartupLoader.h"

#include <algorithm>

#include "Font.h"
#include "Message.h"
#include "PathArguments.h"
#include "TranslatorRoster.h"

CStartupLoader::CStartupLoader(int32 argc, char** argv)
    : pool(std::make_shared<CDecodePool>()), fonts([] { LoadFonts(); }) {
    const BMessage refs = RefsFromArguments(argc, argv);
    const BTranslatorRoster& roster = *BTranslatorRoster::Default();
    const int32 most = 2 * pool->WorkerCount();
    entry_ref ref;
    for (int32 i = 0; i < most && refs.FindRef("refs", i, &ref) == B_OK; i++) {
        auto job = std::make_shared<CDecodeJob>(roster, ref);
        unclaimed.push_back(job);
        pool->Submit(std::move(job));
    }
}

CStartupLoader::~CStartupLoader() {
    for (const std::shared_ptr<CDecodeJob>& job : unclaimed)
        job->Cancel();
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
    auto found = std::find_if(unclaimed.begin(), unclaimed.end(),
                              [&ref](const auto& job) { return job->Ref() == ref; });
    if (found == unclaimed.end())
        return nullptr;
    std::shared_ptr<CDecodeJob> job = std::move(*found);
    unclaimed.erase(found);
    return job;
}

bool CStartupLoader::UnclaimedDone() {
    std::lock_guard lock(claiming);
    return std::all_of(unclaimed.begin(), unclaimed.end(),
                       [](const auto& job) { return job->Done(); });
}
