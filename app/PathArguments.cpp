/*
 * Checks each argument after the program name as an entry and gathers the valid ones into one
 * message.
 */
#include "PathArguments.h"

#include "AppDefs.h"
#include "Entry.h"

BMessage RefsFromArguments(int32 argc, char** argv) {
    BMessage refs(B_REFS_RECEIVED);
    for (int32 i = 1; i < argc; i++) {
        BEntry entry(argv[i]);
        entry_ref ref;
        if (entry.InitCheck() == B_OK && entry.GetRef(&ref) == B_OK)
            refs.AddRef("refs", &ref);
    }
    return refs;
}
