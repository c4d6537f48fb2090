// The image translators of the process, chosen by a stream's content, never its name.
// Default() holds the built-in ones: JPEG (TurboJPEG) and PNG (libpng), which decode
// straight into the bitmap, then, made when a stream first needs them, one translator for
// each format GdkPixbuf's installed loaders read. Every translator refuses, from the image's header, a picture of more
// pixels than MaxImagePixels().
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "DataIO.h"
#include "ImageTranslator.h"
#include "TranslationDefs.h"

class BMessage;

class BTranslatorRoster {
public:
    // 256 megapixels, unless the environment variable KIT_MAX_IMAGE_PIXELS (read once per
    // process) gives a whole number from 1 to kLargestImagePixels; any other value there
    // means the default, said once on standard error.
    static constexpr uint64 kDefaultMaxImagePixels = uint64(256) << 20;
    // The most pixels a bitmap's sides allow.
    static constexpr uint64 kLargestImagePixels = uint64(BBitmap::kMaxSide) * BBitmap::kMaxSide;

    // The process's roster with the built-in translators, made on first use; safe to use
    // from any thread.
    static BTranslatorRoster* Default();

    // An empty roster; add translators before using it from several threads.
    BTranslatorRoster();
    ~BTranslatorRoster();
    BTranslatorRoster(const BTranslatorRoster&) = delete;
    BTranslatorRoster& operator=(const BTranslatorRoster&) = delete;

    typedef std::vector<std::unique_ptr<ImageTranslator>> Translators;

    // Earlier translators win ties between equally sure matches.
    void AddTranslator(std::unique_ptr<ImageTranslator> translator);
    // Translators that `make` makes when a stream first needs them, consulted after all the
    // added ones and only for a stream that none of those reads: what setting them up
    // costs is paid by the first picture in their formats alone. Their ids follow the
    // added translators'. Set before using the roster from several threads.
    void AddLateTranslators(std::function<Translators()> make);

    void SetMaxImagePixels(uint64 pixels) { maxImagePixels.store(pixels); }
    uint64 MaxImagePixels() const { return maxImagePixels.load(); }

    // Finds the translator that reads `source`, judging by its first bytes. B_NO_TRANSLATOR
    // when none does, or when `wantType` is neither 0 nor B_TRANSLATOR_BITMAP. The hints
    // and the extension message are accepted for the kit's sake: content alone decides.
    status_t Identify(BPositionIO* source, BMessage* ioExtension, translator_info* outInfo,
                      uint32 hintType = 0, const char* hintMIME = nullptr,
                      uint32 wantType = 0) const;

    // Decodes `source`, from its start, into `destination`: a BBitmapStream receives the
    // bitmap itself, any other stream the flattened bitmap. `ioExtension`, when given, may
    // hold the size the picture is wanted at (B_TRANSLATOR_EXT_COVER_WIDTH and _HEIGHT). With `info` that translator is
    // used, else the best match; when the best cannot read this variant of its format
    // (B_NO_TRANSLATOR) the next match is tried. Returns B_OK with a bitmap delivered, or
    // B_BAD_VALUE (no stream), B_NO_TRANSLATOR (nothing reads the data), B_ILLEGAL_DATA
    // (broken or truncated data), B_NO_MEMORY (the image is over MaxImagePixels() or its
    // pixels cannot be had), B_ERROR (a translator reported success without a bitmap), or
    // the destination's write error.
    status_t Translate(BPositionIO* source, const translator_info* info, BMessage* ioExtension,
                       BPositionIO* destination, uint32 wantType, uint32 hintType = 0,
                       const char* hintMIME = nullptr) const;

private:
    struct Candidate {
        const ImageTranslator* translator;
        translator_id id;
        int32 relevance;
    };

    // The translators of `from` that recognise `source`, the surest first; `firstId` is the
    // id of from[0].
    std::vector<Candidate> CandidatesFor(BPositionIO* source, const Translators& from,
                                         translator_id firstId) const;
    // The late translators, made on the first call.
    const Translators& Late() const;
    // Null for an id of no translator.
    const ImageTranslator* TranslatorOf(translator_id id) const;
    // The size the picture is wanted at; 0 x 0 for the whole picture.
    struct Cover {
        int32 width = 0;
        int32 height = 0;
    };

    status_t DecodeWith(const ImageTranslator& translator, BPositionIO* source, Cover cover,
                        BBitmap** bitmap) const;
    // Tries `chosen` in turn until one decodes `source` or fails other than by not reading
    // its variant of the format.
    status_t TranslateWith(const std::vector<const ImageTranslator*>& chosen,
                           BPositionIO* source, Cover cover, BPositionIO* destination) const;
    status_t Deliver(BBitmap* bitmap, BPositionIO* destination) const;
    void Describe(const Candidate& candidate, translator_info* info) const;

    Translators translators;
    std::function<Translators()> makeLate;
    mutable std::once_flag lateMade;
    mutable Translators late;
    std::atomic<uint64> maxImagePixels;
};
