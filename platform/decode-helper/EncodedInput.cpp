#include "EncodedInput.h"

#include <sys/mman.h>
#include <sys/stat.h>

#include <cstring>

#include "DeclaredLength.h"

EncodedInput::~EncodedInput() {
    if (mapping != nullptr)
        munmap(mapping, mapped);
}

status_t EncodedInput::Map(int input, std::string_view format, uint64 maxPixels, uint64 maxBytes) {
    struct stat file;
    if (mapping != nullptr || fstat(input, &file) != 0 || !S_ISREG(file.st_mode))
        return B_IO_ERROR;
    if (file.st_size <= 0)
        return B_ILLEGAL_DATA;
    const uint64 fileBytes = uint64(file.st_size);
    // One byte past the cap tells a picture that goes on past it from one that ends there.
    const uint64 visible = maxBytes < fileBytes ? maxBytes + 1 : fileBytes;
    void* mappedBytes = mmap(nullptr, size_t(visible), PROT_READ, MAP_PRIVATE, input, 0);
    if (mappedBytes == MAP_FAILED)
        return B_IO_ERROR;
    mapping = mappedBytes;
    mapped = size_t(visible);
    return Judge(format, fileBytes <= maxBytes, maxPixels, maxBytes);
}

// All of the input up to the cap is in view, so one verdict settles it: a header that
// still wants more than there is describes data that ends early, or goes past the cap.
// `ended` when the whole input lies within the cap.
status_t EncodedInput::Judge(std::string_view format, bool ended, uint64 maxPixels,
                             uint64 maxBytes) {
    using Kind = LengthVerdict::Kind;
    if (IsTextFormat(format) && std::memchr(Data(), 0, mapped) != nullptr)
        return B_ILLEGAL_DATA;
    const LengthVerdict verdict = JudgeLength(format, Data(), mapped, ended, maxPixels);
    switch (verdict.kind) {
        case Kind::Refused:
            return verdict.refusal;
        case Kind::NeedMore:
        case Kind::Exactly:
            if (verdict.length > maxBytes)
                return B_NO_MEMORY;
            if (verdict.kind == Kind::NeedMore || verdict.length > mapped)
                return B_ILLEGAL_DATA;
            size = size_t(verdict.length);
            return B_OK;
        case Kind::ToTheEnd:
            if (!ended)
                return B_NO_MEMORY;
            size = mapped;
            return B_OK;
    }
    return B_ILLEGAL_DATA;
}
