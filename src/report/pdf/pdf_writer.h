#pragma once

#include "report/layout/page.h"

#include <QByteArray>
#include <QString>

#include <functional>

#include <memory>
#include <vector>

namespace quillmark::pdf {

// What viewers show of a document and what search tools find: its title, author, subject, the
// program that made it, and the language of its text (a BCP 47 tag).
struct DocumentInformation
{
    QString title;
    QString author;
    QString subject;
    QString creator;
    QString language;
};

// Draws laid-out pages and returns the PDF file's bytes. Our own code writes the content streams
// and font objects; qpdf's object model holds them and writes the file (compressed streams and
// object streams, PDF 1.5, a file identifier made from the content). Text in the WinAnsi set is
// drawn in Helvetica/Helvetica-Bold, not embedded; other text in embedded subsets of the fallback
// fonts. The document carries no information dictionary. Throws ReportError when writing fails.
QByteArray writePdf(const std::vector<layout::Page> &pages, const layout::PageGeometry &geometry);
// The same, letting each page go as soon as it is written, so that a long report is not held
// twice over.
QByteArray writePdf(std::vector<layout::Page> &&pages, const layout::PageGeometry &geometry);

// The same, page by page: each page is drawn as it is added (while what it holds is fresh, and
// then let go), and the file is written once all are. Throws ReportError when writing fails, and
// from the constructor for a page size PDF readers refuse.
class PdfWriter
{
public:
    explicit PdfWriter(const layout::PageGeometry &geometry);
    ~PdfWriter();
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void addPage(layout::Page &&page);
    // Draws `overlay(index, count)` over every page once the number of pages is known (a running
    // footer with "Page N of M"), in a content stream of its own after the page's.
    void setOverlay(std::function<layout::Page(std::size_t index, std::size_t count)> overlay);
    // Gives the file a document information dictionary and the catalog's /Lang.
    void setInformation(const DocumentInformation &information);
    // The file's bytes; the writer is spent.
    QByteArray finish();

private:
    void addOverlays();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quillmark::pdf
