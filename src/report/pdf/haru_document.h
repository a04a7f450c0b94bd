#pragma once

// A libharu document owned by a C++ object. libharu reports errors through a callback; the
// callback here only records the first error, and check() turns it into an exception in our own
// code, after the library call has returned, so no exception ever crosses the C library.

#include <hpdf.h>

#include <QString>

namespace quillmark::pdf {

class HaruDocument
{
public:
    HaruDocument();
    ~HaruDocument();
    HaruDocument(const HaruDocument &) = delete;
    HaruDocument &operator=(const HaruDocument &) = delete;

    HPDF_Doc get() const { return m_doc; }

    // Throws ReportError when libharu has reported an error since the document was made.
    void check(const char *step) const;

private:
    static void onError(HPDF_STATUS error, HPDF_STATUS detail, void *userData);

    struct ErrorState
    {
        HPDF_STATUS error = HPDF_OK;
        HPDF_STATUS detail = HPDF_OK;
    };
    ErrorState m_error;
    HPDF_Doc m_doc = nullptr;
};

} // namespace quillmark::pdf
