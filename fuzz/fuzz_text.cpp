// libFuzzer entry: see layOutText in readers.h.

#include "testkit/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quillmark::testkit::layOutText(quillmark::testkit::bytesOf(data, size));
    return 0;
}
