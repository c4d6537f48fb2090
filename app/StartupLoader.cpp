#include "StartupLoader.h"

#include "Font.h"
#include "ImageFile.h"
#include "Message.h"
#include "PathArguments.h"
#include "TranslatorRoster.h"

CStartupLoader::CStartupLoader(int32 argc, char** argv) {
    const BMessage refs = RefsFromArguments(argc, argv);
    entry_ref ref;
    for (int32 i = 0; refs.FindRef("refs", i, &ref) == B_OK; i++) {
        Image& image = images.emplace_back();
        image.ref = ref;
        image.decoded = image.decoding.get_future();
    }
    loader = std::jthread([this](const std::stop_token& stop) { Load(stop); });
}

CStartupLoader::~CStartupLoader() = default;

// One thread for both: on two cores SDL's start-up on the main thread and the X server
// keep one core busy, and a second loading thread slowed them more than it gained. Fonts
// first, as the window's first layout needs them before any picture.
void CStartupLoader::Load(const std::stop_token& stop) {
    LoadFonts();
    DecodeImages(stop);
}

// A font loads its face when first measured: reading fontconfig's configuration and the
// font files here keeps them off the menu bar's and the title bars' first layout.
void CStartupLoader::LoadFonts() {
    font_height height;
    be_plain_font->GetHeight(&height);
    be_bold_font->GetHeight(&height);
}

// Images left when asked to stop are never waited for: the window is gone by then.
void CStartupLoader::DecodeImages(const std::stop_token& stop) {
    const BTranslatorRoster& roster = *BTranslatorRoster::Default();
    for (Image& image : images) {
        if (stop.stop_requested())
            return;
        image.decoding.set_value(DecodeImageFile(image.ref, roster));
    }
}

std::unique_ptr<BBitmap> CStartupLoader::Take(const entry_ref& ref,
                                              const BTranslatorRoster& roster) {
    if (Image* image = Claim(ref))
        return image->decoded.get();
    return DecodeImageFile(ref, roster);
}

CStartupLoader::Image* CStartupLoader::Claim(const entry_ref& ref) {
    std::lock_guard lock(claiming);
    for (Image& image : images) {
        if (!image.taken && image.ref == ref) {
            image.taken = true;
            return &image;
        }
    }
    return nullptr;
}
