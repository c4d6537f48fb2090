// Opening pictures in the viewer until they are shown, against decoding the same files with
// the bare decoder alone, in one run: 20 JPEGs and 20 PNGs of 2000 x 1500. The viewer's side
// is the whole road of a references message in the main window: each file opened through
// the translator roster, wrapped in a bitmap view and a frame with its title bar, added to
// the client view, and the window drawn and idle. Between rounds the frames are removed
// (not timed). The bare decoder runs two ways: keeping every picture until the loop ends,
// as the viewer must to show them, and dropping each at once, which lets the allocator hand
// the same warm block to the next picture and so spares it the fresh memory the viewer has
// to fault in. Judged by the first, viewer / bare decoder keeping its pictures (goal <= 1.1);
// the second is printed beside it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "AppDefs.h"
#include "BenchPhotos.h"
#include "BenchSupport.h"
#include "EntryRef.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "Message.h"
#include "Messenger.h"
#include "PictavoWindow.h"
#include "TitleView.h"

namespace {

constexpr int kPhotoCount = 20;
constexpr int32 kWidth = 2000;
constexpr int32 kHeight = 1500;

// The viewer's main window, shown and idle, as the program has it at start.
class Viewer {
public:
    Viewer() : window_(new CPictavoWindow(BRect(50, 50, 750, 750))), messenger_(window_) {
        window_->Show();
        messenger_.WaitForIdle();
        window_->Lock();
        client_ = dynamic_cast<CMDIClientView*>(window_->FindView("ClientView"));
        window_->Unlock();
    }
    ~Viewer() {
        window_->Lock();
        window_->Quit();
    }

    // Sends the files as one references message and waits until the window has shown them.
    bool Open(const std::vector<std::string>& paths) {
        BMessage refs(B_REFS_RECEIVED);
        for (const std::string& path : paths) {
            const entry_ref ref(path.c_str());
            refs.AddRef("refs", &ref);
        }
        if (messenger_.SendMessage(&refs) != B_OK)
            return false;
        // The files are decoded on the window's workers while the window is idle.
        for (bool settled = false; !settled;) {
            messenger_.WaitForIdle();
            window_->Lock();
            settled = window_->PicturesSettled();
            window_->Unlock();
        }
        window_->Lock();
        const bool all = client_->CountMDIViews() == int32(paths.size());
        window_->Unlock();
        return all;
    }

    void CloseAll() {
        window_->Lock();
        while (CMDIView* frame = client_->GetNextMDIView(nullptr)) {
            client_->RemoveMDIView(frame);
            delete frame->TitleView();
            delete frame;
        }
        window_->Unlock();
        messenger_.WaitForIdle();
    }

private:
    CPictavoWindow* window_;
    BMessenger messenger_;
    CMDIClientView* client_ = nullptr;
};

typedef bench::Pixels (*BareDecoder)(const std::string& path);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Decodes every file with the bare decoder. With `kept` the pictures are held, as the viewer
// holds its frames' bitmaps, and freed by the caller after the clock stops; without it each
// is dropped at once, which lets the allocator hand the same memory to the next one.
bool DecodeAll(const std::vector<std::string>& paths, BareDecoder bare,
               std::vector<bench::Pixels>* kept) {
    bool all = true;
    for (const std::string& path : paths) {
        bench::Pixels pixels = bare(path);
        all &= pixels != nullptr;
        benchmark::DoNotOptimize(pixels.get());
        if (kept != nullptr)
            kept->push_back(std::move(pixels));
    }
    return all;
}

// Rounds of the viewer opening all files and the bare decoder decoding them both ways, in
// an order that turns each round; the medians of each side give the ratios.
void CompareOpening(benchmark::State& state, bench::PhotoFormat format, BareDecoder bare) {
    static bench::OffscreenKit kit("application/x-vnd.viewer-bench");
    constexpr int kRounds = 7;
    const bench::PhotoFolder photos(kPhotoCount, kWidth, kHeight, format);
    const std::vector<std::string>& paths = photos.Paths();
    Viewer viewer;
    for (auto _ : state) {
        std::vector<double> viewerTimes, droppingTimes, keepingTimes;
        bool ok = true;
        for (int round = 0; round < kRounds; round++) {
            for (int turn = 0; turn < 3; turn++) {
                const Clock::time_point start = Clock::now();
                switch ((round + turn) % 3) {
                    case 0:
                        ok &= viewer.Open(paths);
                        viewerTimes.push_back(SecondsSince(start));
                        viewer.CloseAll();
                        break;
                    case 1:
                        ok &= DecodeAll(paths, bare, nullptr);
                        droppingTimes.push_back(SecondsSince(start));
                        break;
                    default: {
                        std::vector<bench::Pixels> kept;
                        ok &= DecodeAll(paths, bare, &kept);
                        keepingTimes.push_back(SecondsSince(start));
                    }
                }
            }
        }
        if (!ok) {
            state.SkipWithError("a picture did not open");
            return;
        }
        const double viewerTime = Median(viewerTimes), dropping = Median(droppingTimes),
                     keeping = Median(keepingTimes);
        const double ratio = viewerTime / keeping;
        state.counters["viewer_ms_per_file"] = viewerTime * 1e3 / kPhotoCount;
        state.counters["bare_keeping_ms_per_file"] = keeping * 1e3 / kPhotoCount;
        state.counters["bare_dropping_ms_per_file"] = dropping * 1e3 / kPhotoCount;
        state.counters["ratio"] = ratio;
        state.counters["ratio_to_dropping"] = viewerTime / dropping;
        state.counters["bound"] = 1.1;
        state.counters["within_bound"] = ratio <= 1.1 ? 1 : 0;
        const char* name = format == bench::PhotoFormat::Jpeg ? "20 JPEGs" : "20 PNGs";
        std::printf(
            "%s: viewer / bare decoder keeping its pictures = %.3f (goal <= 1.1); against "
            "one dropping each picture at once = %.3f\n",
            name, ratio, viewerTime / dropping);
    }
}

void BM_Open20JpegsVersusTurboJpeg(benchmark::State& state) {
    CompareOpening(state, bench::PhotoFormat::Jpeg, bench::BareDecodeJpeg);
}

void BM_Open20PngsVersusLibpng(benchmark::State& state) {
    CompareOpening(state, bench::PhotoFormat::Png, bench::BareDecodePng);
}

BENCHMARK(BM_Open20JpegsVersusTurboJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Open20PngsVersusLibpng)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
