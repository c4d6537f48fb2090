#include "RequestDecoder.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string_view>
#include <vector>

#include "DeclaredLength.h"
#include "EncodedInput.h"
#include "TiffDecoder.h"

namespace request_decoder {

namespace {

bool IsTiff(std::string_view format) {
    return format == "tiff";
}

void WriteResult(int result, const decode_protocol::Result& record) {
    // One record is far below the size a pipe takes in one piece.
    while (write(result, &record, sizeof(record)) < 0 && errno == EINTR) {
    }
    close(result);
}

// GdkPixbuf reads the pixels of a palette or bit-field BMP right after its headers,
// whatever its pixel offset says, and those of other BMPs at the offset. Fed the headers
// with the offset set to their end and then the pixels from where the offset says, the
// loader reads the pixels that the format puts there, the ones whose length the input's
// judgement counted.
status_t DecodeBmp(const uint8* data, size_t size, uint64 maxPixels,
                   pixbuf_decoder::PixbufPtr* picture) {
    const std::optional<BmpSections> sections = ReadBmpSections(data, size);
    if (!sections)
        return pixbuf_decoder::DecodePixbuf("bmp", data, size, maxPixels, picture);
    std::vector<uint8> headers(data, data + sections->headersEnd);
    for (int i = 0; i < 4; i++)
        headers[size_t(10 + i)] = uint8(sections->headersEnd >> (8 * i));
    const pixbuf_decoder::Piece pieces[] = {
        {headers.data(), headers.size()},
        {data + sections->pixelsStart, size - size_t(sections->pixelsStart)}};
    return pixbuf_decoder::DecodePixbuf("bmp", pieces, maxPixels, picture);
}

}  // namespace

bool Prepare(const char* format) {
    return IsTiff(format) || pixbuf_decoder::LoadModule(format);
}

std::vector<uint8> MakeSample(const char* format) {
    if (std::string_view(format) == "svg") {
        constexpr std::string_view kSvg =
            "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
            "<rect width='16' height='16' fill='#36c'/>"
            "<text x='2' y='13' font-size='12' font-family='sans-serif'>a</text></svg>";
        return std::vector<uint8>(kSvg.begin(), kSvg.end());
    }
    return IsTiff(format) ? std::vector<uint8>() : pixbuf_decoder::SaveSample(format);
}

void WarmUp(const char* format, const std::vector<uint8>& sample) {
    if (sample.empty())
        return;
    pixbuf_decoder::PixbufPtr picture;
    DecodePicture(format, sample.data(), sample.size(), uint64(1) << 20, &picture);
}

status_t DecodePicture(const char* format, const uint8* data, size_t size, uint64 maxPixels,
                       pixbuf_decoder::PixbufPtr* picture) {
    if (IsTiff(format))
        return tiff_decoder::DecodeTiff(data, size, maxPixels, picture);
    if (std::string_view(format) == "bmp")
        return DecodeBmp(data, size, maxPixels, picture);
    return pixbuf_decoder::DecodePixbuf(format, data, size, maxPixels, picture);
}

void Decode(const decode_protocol::Request& request, int input, int result, int pixels) {
    decode_protocol::Result record;
    pixbuf_decoder::PixbufPtr picture;
    {
        EncodedInput encoded;
        record.status =
            encoded.Map(input, request.format, request.maxPixels, request.limits.maxEncodedBytes);
        if (record.status == B_OK)
            record.status = DecodePicture(request.format, encoded.Data(), encoded.Size(),
                                          request.maxPixels, &picture);
    }
    if (record.status == B_OK)
        record.status = pixbuf_decoder::WritePixels(picture.get(), pixels);
    if (record.status == B_OK)
        record = pixbuf_decoder::Describe(picture.get());
    WriteResult(result, record);
}

}  // namespace request_decoder
