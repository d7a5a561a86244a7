#include "checked_close.h"

#include <cerrno>

namespace tnx {

int closeChecked(FILE* stream)
{
    int error = 0;
    errno = 0;
    if (fflush(stream) != 0) {
        error = errno ? errno : EIO;
    }
    // An earlier write may have failed while the buffer was flushed; the
    // stream remembers that in its error indicator even when nothing is left.
    if (error == 0 && ferror(stream)) {
        error = EIO;
    }
    errno = 0;
    if (fclose(stream) != 0 && error == 0) {
        error = errno ? errno : EIO;
    }
    return error;
}

}  // namespace tnx
