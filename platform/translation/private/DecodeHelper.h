// The kit's side of its decoding helper process, pictavo-decode: pictures that GdkPixbuf's
// loaders read are decoded there, each in a sandboxed child under limits, so that a hostile
// file can cost the program neither memory nor a crash. The helper is started on the first
// request and restarted when it has died; its children read the picture's file themselves,
// through a descriptor opened anew read-only for each (a stream that is no file is copied
// into a memfd first), and leave the pixels in a memfd whose header is checked before
// anything of it is used. A child that crashes, is killed, runs out of time or answers
// nonsense makes the picture fail like any undecodable file, without a word.
//
// One helper serves any number of threads at once.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <string>

#include "Bitmap.h"
#include "DataIO.h"
#include "DecodeProtocol.h"

class DecodeHelper {
public:
    using Limits = decode_protocol::Limits;

    // The helper of the process, made on first use: the program that the environment
    // variable KIT_DECODE_HELPER names, else the pictavo-decode of the kit's build tree when
    // the kit runs from there, else the one installed with the kit, else pictavo-decode
    // beside the running executable.
    static DecodeHelper& Default();
    // The program Default() runs, looked up anew; empty when there is none.
    static std::string DefaultProgram();

    // `program` may be empty or missing: every request then fails with B_NO_TRANSLATOR.
    explicit DecodeHelper(std::string program, const Limits& limits = Limits());
    // Closes the helper's control socket, which ends it and its children.
    ~DecodeHelper();
    DecodeHelper(const DecodeHelper&) = delete;
    DecodeHelper& operator=(const DecodeHelper&) = delete;

    const Limits& GetLimits() const { return limits; }

    // Decodes `source`, from its start, with GdkPixbuf's loader named `format` ("gif"),
    // refusing pictures over `maxPixels`. As ImageTranslator::Decode; B_NO_TRANSLATOR
    // also when the helper cannot be started.
    status_t Decode(const char* format, BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap);

private:
    bool Send(const decode_protocol::Request& request, const int descriptors[]);
    bool StartServer();
    void StopServer();

    const std::string program;
    const Limits limits;
    std::mutex mutex;  // guards the server's process and control socket
    pid_t server = -1;
    int control = -1;
};
