#include "StartupLoader.h"

#include "Font.h"
#include "Message.h"
#include "PathArguments.h"

// The picture is what the first frame waits for longest: its decoding starts before the
// fonts' thread does.
CStartupLoader::CStartupLoader(int32 argc, char** argv, const BTranslatorRoster& givenRoster)
    : roster(givenRoster), pool(std::make_shared<CDecodePool>()) {
    const BMessage refs = RefsFromArguments(argc, argv);
    entry_ref ref;
    if (refs.FindRef("refs", 0, &ref) == B_OK) {
        first = std::make_shared<CDecodeJob>(givenRoster, ref);
        pool->Submit(first);
    }
    fonts = std::jthread([] { LoadFonts(); });
}

CStartupLoader::~CStartupLoader() {
    if (first != nullptr)
        first->Cancel();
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
    if (first == nullptr || first->Ref() != ref)
        return nullptr;
    return std::move(first);
}

bool CStartupLoader::UnclaimedDone() {
    std::lock_guard lock(claiming);
    return first == nullptr || first->Done();
}
