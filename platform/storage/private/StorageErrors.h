// The kit's status code for the errno value of a failed file system call.
#pragma once

#include "Errors.h"

status_t storage_status_from_errno(int error);
