// GdkPixbuf's XPM and XBM loaders copy their data into a temporary file before parsing
// it, through GLib's g_file_open_tmp. A decoding child may create no file, so the helper
// executable defines that function itself (exported, so that the loader modules bind to
// it) and hands out an anonymous memory file; the name it reports exists nowhere, and the
// loader's unlink of it fails harmlessly.
#include <glib.h>
#include <sys/mman.h>

#include <cerrno>

extern "C" __attribute__((visibility("default"))) gint g_file_open_tmp(const gchar*,
                                                                       gchar** nameUsed,
                                                                       GError** error) {
    const int fd = memfd_create("pictavo-decode-temporary", MFD_CLOEXEC);
    if (fd < 0) {
        g_set_error_literal(error, G_FILE_ERROR, g_file_error_from_errno(errno),
                            "no temporary file");
        return -1;
    }
    if (nameUsed != nullptr)
        *nameUsed = g_strdup("/nonexistent/pictavo-decode-temporary");
    return fd;
}
