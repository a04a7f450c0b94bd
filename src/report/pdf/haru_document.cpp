/*
 * Owns a libharu document and turns its error callbacks into exceptions: onError records a failure
 * while the library runs, and check throws it afterwards, so check must follow the calls it
 * covers.
 */
#include "report/pdf/haru_document.h"

#include "report/report_pdf.h"

namespace quillmark::pdf {

HaruDocument::HaruDocument()
{
    // The library keeps the address of m_error, so this object must not move.
    m_doc = HPDF_New(&HaruDocument::onError, &m_error);
    if (!m_doc)
        throw ReportError(QStringLiteral("The PDF library could not create a document (out of memory)."));
}

HaruDocument::~HaruDocument()
{
    HPDF_Free(m_doc);
}

void HaruDocument::onError(HPDF_STATUS error, HPDF_STATUS detail, void *userData)
{
    auto *state = static_cast<ErrorState *>(userData);
    // Later errors do not overwrite the first.
    if (state->error == HPDF_OK) {
        state->error = error;
        state->detail = detail;
    }
}

void HaruDocument::check(const char *step) const
{
    if (m_error.error == HPDF_OK)
        return;
    throw ReportError(QStringLiteral("The PDF library failed while %1 (error 0x%2, detail %3).")
                          .arg(QLatin1String(step))
                          .arg(static_cast<qulonglong>(m_error.error), 4, 16, QLatin1Char('0'))
                          .arg(static_cast<qulonglong>(m_error.detail)));
}

} // namespace quillmark::pdf
