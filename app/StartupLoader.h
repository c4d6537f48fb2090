// What the first picture waits for, loaded on a thread of its own while the display starts:
// the kit's plain and bold fonts, then the images named on the command line, decoded in
// their order. The main window takes each image from here when the references message that
// names it arrives. The destructor stops decoding, waits for the thread and frees the
// images nobody took.
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Bitmap.h"
#include "EntryRef.h"
#include "SupportDefs.h"

class BTranslatorRoster;

class CStartupLoader {
public:
    // Starts the thread; the images are argv[1] to argv[argc - 1] as RefsFromArguments
    // makes references of them.
    CStartupLoader(int32 argc, char** argv);
    ~CStartupLoader();
    CStartupLoader(const CStartupLoader&) = delete;
    CStartupLoader& operator=(const CStartupLoader&) = delete;

    // The image of `ref`: the one decoded ahead, waiting for it, if the command line named
    // `ref` and that image has not been taken yet (a path named twice is taken twice);
    // otherwise decoded now through `roster`. Null when the file cannot be decoded.
    std::unique_ptr<BBitmap> Take(const entry_ref& ref, const BTranslatorRoster& roster);

private:
    struct Image {
        entry_ref ref;
        std::promise<std::unique_ptr<BBitmap>> decoding;
        std::future<std::unique_ptr<BBitmap>> decoded;
        bool taken = false;
    };

    void Load(const std::stop_token& stop);
    static void LoadFonts();
    void DecodeImages(const std::stop_token& stop);
    // The first image of `ref` not yet taken, now marked taken; null when there is none.
    Image* Claim(const entry_ref& ref);

    std::vector<Image> images;  // fixed once the thread runs
    std::mutex claiming;
    // Last, so that it stops before the images it fills go away.
    std::jthread loader;
};
