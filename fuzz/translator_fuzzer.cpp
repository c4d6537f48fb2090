// One of the in-process translators alone on any bytes, straight through its Decode: the
// roster's recognition is skipped, so that inputs without the format's signature reach the
// decoder too. FUZZED_TRANSLATOR names its class and FUZZED_TRANSLATOR_HEADER its header.
#include <cstddef>
#include <cstdint>

#include FUZZED_TRANSLATOR_HEADER
#include "DataIO.h"
#include "FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FUZZED_TRANSLATOR translator;
    BMemoryIO source(data, size);
    BBitmap* bitmap = nullptr;
    const status_t status = translator.Decode(&source, kFuzzMaxPixels, &bitmap);
    Require(status == B_OK || bitmap == nullptr, "a failed decode handed out a bitmap");
    CheckDecoded(status, bitmap, kFuzzMaxPixels);
    return 0;
}
