/*
 * Builds one translator for each enabled format that the installed GdkPixbuf lists. The library is
 * opened at run time, so when it is absent or lacks one of the needed functions the result is an
 * empty list, not an error. Strings and lists that the library allocates are copied and then
 * released here with GLib's own functions, while the signature patterns are handed on as pointers
 * into the library's data.
 */
#include "GdkPixbufFormats.h"

#include <dlfcn.h>

#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <string>

#include "GdkPixbufTranslator.h"

namespace {

constexpr const char* kLibrary = "libgdk_pixbuf-2.0.so.0";

// The functions the format list needs, looked up in the opened library and the GLib it
// brought in.
struct Functions {
    decltype(&gdk_pixbuf_get_formats) getFormats = nullptr;
    decltype(&gdk_pixbuf_format_is_disabled) isDisabled = nullptr;
    decltype(&gdk_pixbuf_format_get_name) getName = nullptr;
    decltype(&gdk_pixbuf_format_get_description) getDescription = nullptr;
    decltype(&gdk_pixbuf_format_get_mime_types) getMimeTypes = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_strfreev) freeStrings = nullptr;
    decltype(&g_slist_free) freeList = nullptr;

    bool Complete() const {
        return getFormats != nullptr && isDisabled != nullptr && getName != nullptr &&
               getDescription != nullptr && getMimeTypes != nullptr && free != nullptr &&
               freeStrings != nullptr && freeList != nullptr;
    }
};

template <typename Function>
void Find(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
}

// The library stays open for the process: the formats it lists live as long as it does.
bool Open(Functions* functions) {
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the library's symbols from resolving those of libraries loaded later.
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return false;
    Find(library, "gdk_pixbuf_get_formats", &functions->getFormats);
    Find(library, "gdk_pixbuf_format_is_disabled", &functions->isDisabled);
    Find(library, "gdk_pixbuf_format_get_name", &functions->getName);
    Find(library, "gdk_pixbuf_format_get_description", &functions->getDescription);
    Find(library, "gdk_pixbuf_format_get_mime_types", &functions->getMimeTypes);
    // dlsym on a handle also searches the libraries it depends on, which is how GLib's functions
    // are found without opening GLib separately.
    Find(library, "g_free", &functions->free);
    Find(library, "g_strfreev", &functions->freeStrings);
    Find(library, "g_slist_free", &functions->freeList);
    return functions->Complete();
}

// Takes ownership of `text` and frees it once copied; null gives an empty string, and g_free
// accepts null.
std::string TakeString(const Functions& functions, gchar* text) {
    std::string copy = text != nullptr ? text : "";
    functions.free(text);
    return copy;
}

std::string FirstMimeType(const Functions& functions, GdkPixbufFormat* format) {
    gchar** types = functions.getMimeTypes(format);
    // Copied before the array is freed, since the strings go with it. A null or empty array gives
    // an empty string.
    std::string first = types != nullptr && types[0] != nullptr ? types[0] : "";
    functions.freeStrings(types);
    return first;
}

}  // namespace

std::vector<std::unique_ptr<ImageTranslator>> GdkPixbufTranslators() {
    std::vector<std::unique_ptr<ImageTranslator>> translators;
    Functions functions;
    if (!Open(&functions))
        return translators;
    GSList* formats = functions.getFormats();
    for (GSList* item = formats; item != nullptr; item = item->next) {
        auto* format = static_cast<GdkPixbufFormat*>(item->data);
        if (functions.isDisabled(format))
            continue;
        translators.push_back(std::make_unique<GdkPixbufTranslator>(
            format->signature, TakeString(functions, functions.getName(format)),
            TakeString(functions, functions.getDescription(format)),
            FirstMimeType(functions, format)));
    }
    // Frees the list's links only: the formats they point to belong to the library, and the
    // translators still use their signatures.
    functions.freeList(formats);
    return translators;
}
