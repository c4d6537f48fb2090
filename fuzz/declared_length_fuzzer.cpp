// The decoding helper's reading of how long a picture is, from its header, on any bytes in
// each format it judges. The helper reads on until the verdict lets it stop, so a verdict
// must always move it forward; and what one prefix settles, more bytes must not undo. The
// input is GdkPixbuf's name of the format ("gif") and a NUL, the length of a prefix to
// judge as well (two bytes, little-endian, taken modulo the data's length plus one), then
// the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "DeclaredLength.h"
#include "FuzzChecks.h"

namespace {

using Kind = LengthVerdict::Kind;

constexpr std::string_view kFormats[] = {"bmp", "webp", "ani", "tiff", "pnm", "gif", "icns"};

void CheckVerdict(const LengthVerdict& verdict, size_t size) {
    if (verdict.kind == Kind::NeedMore)
        Require(verdict.length > size, "NeedMore asked for no more bytes than it already has");
    if (verdict.kind == Kind::Exactly)
        Require(verdict.length > 0, "a picture of no bytes");
    if (verdict.kind == Kind::Refused)
        Require(verdict.refusal == B_NO_MEMORY || verdict.refusal == B_ILLEGAL_DATA,
                "a refusal outside the contract");
}

bool Same(const LengthVerdict& a, const LengthVerdict& b) {
    return a.kind == b.kind && a.length == b.length && a.refusal == b.refusal;
}

// One input taken apart: the format, the data and the prefix to judge.
struct Case {
    std::string_view format;
    const uint8* data = nullptr;
    size_t size = 0;
    size_t cut = 0;
};

std::optional<Case> CaseOf(const uint8* input, size_t size) {
    const auto* nul = static_cast<const uint8*>(std::memchr(input, '\0', size));
    if (nul == nullptr)
        return std::nullopt;
    Case taken;
    taken.format = std::string_view(reinterpret_cast<const char*>(input), size_t(nul - input));
    const size_t header = taken.format.size() + 3;
    if (std::find(std::begin(kFormats), std::end(kFormats), taken.format) == std::end(kFormats) ||
        size < header)
        return std::nullopt;
    taken.data = input + header;
    taken.size = size - header;
    taken.cut = (size_t(input[header - 2]) | size_t(input[header - 1]) << 8) % (taken.size + 1);
    return taken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    const std::optional<Case> taken = CaseOf(input, size);
    if (!taken.has_value())
        return -1;
    const auto [format, data, length, cut] = *taken;
    const LengthVerdict whole = JudgeLength(format, data, length, true, kFuzzMaxPixels);
    CheckVerdict(whole, length);
    const LengthVerdict part = JudgeLength(format, data, cut, false, kFuzzMaxPixels);
    CheckVerdict(part, cut);
    // A prefix that holds the whole picture, or whose header already refuses its size, has
    // said all there is to say.
    if ((part.kind == Kind::Exactly && part.length <= cut) ||
        (part.kind == Kind::Refused && part.refusal == B_NO_MEMORY))
        Require(Same(part, whole), "more bytes after the picture changed the verdict");
    // The helper keeps just the picture's bytes: cut there, it is still the whole picture.
    if (whole.kind == Kind::Exactly && whole.length <= length) {
        const LengthVerdict kept =
            JudgeLength(format, data, size_t(whole.length), true, kFuzzMaxPixels);
        Require(Same(kept, whole), "the picture cut to its own length was judged otherwise");
    }
    return 0;
}
