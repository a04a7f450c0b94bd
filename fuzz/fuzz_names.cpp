// libFuzzer entry: see checkProjectName in readers.h.

#include "testkit/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    quillmark::testkit::checkProjectName(quillmark::testkit::bytesOf(data, size));
    return 0;
}
