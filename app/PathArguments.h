// Command-line paths as the references message the application posts to itself.
#pragma once

#include "Message.h"

// A B_REFS_RECEIVED message with one "refs" entry for each of argv[1] to argv[argc - 1]
// that names a valid entry (a final symbolic link is not followed); the others are left out.
BMessage RefsFromArguments(int32 argc, char** argv);
