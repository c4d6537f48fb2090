/*
 * Picks an image translator by a stream's first bytes, has it decode the stream and hands the
 * bitmap to the destination. Identifying and translating share one ranking step, so both prefer
 * the same translator for the same data. There are two lists: the translators added directly, and
 * late ones made when first needed, which are sniffed only when the first list yields nothing. Ids
 * count from 1 through the first list and on through the late one, so adding a translator directly
 * after ids were handed out shifts the late ids.
 */
#include "TranslatorRoster.h"

#include <algorithm>
#include <cstring>

#include "BitmapStream.h"
#include "EnvironmentSetting.h"
#include "GdkPixbufFormats.h"
#include "JpegTranslator.h"
#include "Message.h"
#include "PngTranslator.h"

namespace {

// Enough for every signature GdkPixbuf's loaders declare, SVG's "<svg" after an XML
// prolog included.
constexpr size_t kSniffLength = 4096;

// Looked up once per process, when the first roster is constructed; a change to the setting after
// that has no effect.
uint64 DefaultMaxImagePixels() {
    static const uint64 pixels =
        WholeNumberSetting("KIT_MAX_IMAGE_PIXELS", BTranslatorRoster::kDefaultMaxImagePixels, 1,
                           BTranslatorRoster::kLargestImagePixels);
    return pixels;
}

// strncpy writes no terminator when the text fills the space, hence the explicit last byte: a
// 300-character name in a 251-byte field keeps its first 250.
void CopyText(char* out, size_t size, const char* text) {
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
}

// A negative count from Write is itself the error code and is passed on; a short write is not
// continued but reported as B_IO_ERROR.
status_t WriteAll(BPositionIO* destination, const void* data, size_t size) {
    const ssize_t written = destination->Write(data, size);
    if (written < 0)
        return status_t(written);
    return size_t(written) == size ? B_OK : B_IO_ERROR;
}

bool WantsBitmap(uint32 wantType) {
    return wantType == 0 || wantType == B_TRANSLATOR_BITMAP;
}

}  // namespace

BTranslatorRoster* BTranslatorRoster::Default() {
    // Our own JPEG and PNG translators come first, so GdkPixbuf's loaders for those
    // formats serve only the variants ours refuse.
    static const std::unique_ptr<BTranslatorRoster> roster = [] {
        auto made = std::make_unique<BTranslatorRoster>();
        made->AddTranslator(std::make_unique<JpegTranslator>());
        made->AddTranslator(std::make_unique<PngTranslator>());
        // Only the function is stored here; Late() calls it.
        made->AddLateTranslators(GdkPixbufTranslators);
        return made;
    }();
    return roster.get();
}

BTranslatorRoster::BTranslatorRoster() : maxImagePixels(DefaultMaxImagePixels()) {}

BTranslatorRoster::~BTranslatorRoster() = default;

void BTranslatorRoster::AddTranslator(std::unique_ptr<ImageTranslator> translator) {
    if (translator != nullptr)
        translators.push_back(std::move(translator));
}

void BTranslatorRoster::AddLateTranslators(std::function<Translators()> make) {
    makeLate = std::move(make);
}

// call_once lets threads sharing a const roster race here and still make the list once. A maker
// set after the first call is never run.
const BTranslatorRoster::Translators& BTranslatorRoster::Late() const {
    std::call_once(lateMade, [this] {
        if (makeLate)
            late = makeLate();
    });
    return late;
}

// With two direct translators, id 2 is translators[1] and id 3 is Late()[0]. Ids of direct
// translators return before Late() is touched, so they never cause the late list to be made.
const ImageTranslator* BTranslatorRoster::TranslatorOf(translator_id id) const {
    if (id == 0)
        return nullptr;
    if (id <= translators.size())
        return translators[id - 1].get();
    const size_t lateIndex = id - translators.size() - 1;
    return lateIndex < Late().size() ? Late()[lateIndex].get() : nullptr;
}

std::vector<BTranslatorRoster::Candidate> BTranslatorRoster::CandidatesFor(
    BPositionIO* source, const Translators& from, translator_id firstId) const {
    uint8 header[kSniffLength];
    const ssize_t length = source->ReadAt(0, header, sizeof(header));
    std::vector<Candidate> candidates;
    // An empty stream and a failed read both count as no match.
    if (length <= 0)
        return candidates;
    for (size_t i = 0; i < from.size(); i++) {
        const int32 relevance = from[i]->Recognize(header, size_t(length));
        if (relevance > 0)
            candidates.push_back({from[i].get(), translator_id(firstId + i), relevance});
    }
    // Stable, so that equal matches keep the roster's order: relevances 100, 80, 100 put the first
    // translator ahead of the third, then the second.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.relevance > b.relevance; });
    return candidates;
}

void BTranslatorRoster::Describe(const Candidate& candidate, translator_info* info) const {
    *info = translator_info();
    info->type = B_TRANSLATOR_BITMAP;
    info->group = B_TRANSLATOR_BITMAP;
    info->translator = candidate.id;
    info->quality = 1.0f;
    // Relevance is capped at 100 to keep capability within 0..1: 50 gives 0.5, 250 gives 1.
    info->capability = float(std::min(candidate.relevance, int32(100))) / 100.0f;
    CopyText(info->name, sizeof(info->name), candidate.translator->Name());
    CopyText(info->mimeType, sizeof(info->mimeType), candidate.translator->MimeType());
}

status_t BTranslatorRoster::Identify(BPositionIO* source, BMessage*, translator_info* outInfo,
                                     uint32, const char*, uint32 wantType) const {
    if (source == nullptr || outInfo == nullptr)
        return B_BAD_VALUE;
    if (!WantsBitmap(wantType))
        return B_NO_TRANSLATOR;
    std::vector<Candidate> candidates = CandidatesFor(source, translators, 1);
    if (candidates.empty())
        candidates = CandidatesFor(source, Late(), translator_id(translators.size() + 1));
    if (candidates.empty())
        return B_NO_TRANSLATOR;
    Describe(candidates.front(), outInfo);
    return B_OK;
}

// On B_OK the caller owns a valid bitmap; on any other status `*bitmap` is null and nothing is
// left to free.
status_t BTranslatorRoster::DecodeWith(const ImageTranslator& translator, BPositionIO* source,
                                       Cover cover, BBitmap** bitmap) const {
    *bitmap = nullptr;
    // Both sides must be positive for a covering decode; with just one of them given, the image is
    // decoded by plain Decode.
    const status_t status =
        cover.width > 0 && cover.height > 0
            ? translator.DecodeCovering(source, MaxImagePixels(), cover.width, cover.height,
                                        bitmap)
            : translator.Decode(source, MaxImagePixels(), bitmap);
    if (status != B_OK) {
        delete *bitmap;  // a failing translator should leave none, but never leak one
        *bitmap = nullptr;
        return status;
    }
    // Success without a usable bitmap becomes B_ERROR, which, unlike B_NO_TRANSLATOR, also ends
    // the search in TranslateWith.
    if (*bitmap == nullptr || !(*bitmap)->IsValid()) {
        delete *bitmap;
        *bitmap = nullptr;
        return B_ERROR;
    }
    return B_OK;
}

// Takes over the bitmap. A BBitmapStream is given the object itself; any other destination is
// written the header and then the rows.
status_t BTranslatorRoster::Deliver(BBitmap* bitmap, BPositionIO* destination) const {
    if (auto* stream = dynamic_cast<BBitmapStream*>(destination)) {
        stream->AdoptBitmap(bitmap);
        return B_OK;
    }
    // The flattening stream owns the bitmap from here and frees it once written.
    BBitmapStream flattened(bitmap);
    uint8 header[kTranslatorBitmapHeaderSize];
    flattened.ReadAt(0, header, sizeof(header));
    status_t status = WriteAll(destination, header, sizeof(header));
    if (status == B_OK)
        status = WriteAll(destination, bitmap->Bits(), size_t(bitmap->BitsLength()));
    return status;
}

status_t BTranslatorRoster::Translate(BPositionIO* source, const translator_info* info,
                                      BMessage* ioExtension, BPositionIO* destination,
                                      uint32 wantType, uint32, const char*) const {
    if (source == nullptr || destination == nullptr)
        return B_BAD_VALUE;
    Cover cover;
    if (ioExtension != nullptr) {
        ioExtension->FindInt32(B_TRANSLATOR_EXT_COVER_WIDTH, &cover.width);
        ioExtension->FindInt32(B_TRANSLATOR_EXT_COVER_HEIGHT, &cover.height);
    }
    if (!WantsBitmap(wantType))
        return B_NO_TRANSLATOR;
    // Given an info, its translator alone is tried: no sniffing and no fallback to others.
    if (info != nullptr) {
        const ImageTranslator* translator = TranslatorOf(info->translator);
        if (translator == nullptr)
            return B_NO_TRANSLATOR;
        return TranslateWith({translator}, source, cover, destination);
    }
    const auto inTurn = [&](const Translators& from, translator_id firstId) {
        std::vector<const ImageTranslator*> chosen;
        for (const Candidate& candidate : CandidatesFor(source, from, firstId))
            chosen.push_back(candidate.translator);
        return TranslateWith(chosen, source, cover, destination);
    };
    // The late list gets its turn only if no direct translator recognised the data or all that did
    // answered B_NO_TRANSLATOR. Any other failure is final: an image PngTranslator refuses for its
    // size with B_NO_MEMORY is not offered to a late one.
    const status_t status = inTurn(translators, 1);
    if (status != B_NO_TRANSLATOR)
        return status;
    return inTurn(Late(), translator_id(translators.size() + 1));
}

status_t BTranslatorRoster::TranslateWith(const std::vector<const ImageTranslator*>& chosen,
                                          BPositionIO* source, Cover cover,
                                          BPositionIO* destination) const {
    // Also the answer for an empty list, which Translate relies on to move on to the late
    // translators.
    status_t status = B_NO_TRANSLATOR;
    for (const ImageTranslator* translator : chosen) {
        BBitmap* bitmap = nullptr;
        status = DecodeWith(*translator, source, cover, &bitmap);
        if (status == B_OK)
            return Deliver(bitmap, destination);
        if (status != B_NO_TRANSLATOR)
            return status;
    }
    return status;
}
