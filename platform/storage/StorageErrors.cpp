/*
 * Translates the errno values that have a kit counterpart, so callers can test for one set of
 * codes; the rest pass through with their number unchanged.
 */
#include "StorageErrors.h"

#include <cerrno>

status_t storage_status_from_errno(int error) {
    switch (error) {
        case 0:
            return B_OK;
        case ENOENT:
            return B_ENTRY_NOT_FOUND;
        case EACCES:
        // Both permission errnos give one code, so the caller can't tell them apart afterwards.
        case EPERM:
            return B_PERMISSION_DENIED;
        case EISDIR:
            return B_IS_A_DIRECTORY;
        case ENOTDIR:
            return B_NOT_A_DIRECTORY;
        case ENOMEM:
            return B_NO_MEMORY;
        case EIO:
            return B_IO_ERROR;
        case EBADF:
            return B_FILE_ERROR;
        case EINVAL:
            return B_BAD_VALUE;
        case EBUSY:
            return B_BUSY;
        case EEXIST:
            return B_NAME_IN_USE;
        default:
            // Any other errno keeps its own readable text through strerror.
            return status_from_errno(error);
    }
}
