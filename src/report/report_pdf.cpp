/*
 * Turns report content into PDF bytes and writes them to disk: the paginator cuts the content into
 * pages, each page moves straight into the PDF writer, and the writer returns the bytes at the
 * end. Building from a project document and saving both go through the content overload of
 * buildReportPdf, so a saved report and one built in memory are made in the same way.
 */
#include "report/report_pdf.h"

#include "report/layout/paginate.h"
#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_writer.h"
#include "report/report_layout.h"

#include "core/application_settings.h"
#include "core/json_file.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace quillmark {

QByteArray buildReportPdf(const ReportContent &content, std::size_t *pageCount)
{
    const layout::PageGeometry geometry = layout::PageGeometry::a4();
    // Each page is drawn as soon as it is laid out.
    pdf::PdfWriter writer(geometry);
    // The footer shows the page count, known only after the last page, so it is handed over as a
    // callback. The callback holds a reference to content, which outlives the writer.
    if (content.readyForSigning) {
        writer.setOverlay([&content, geometry](std::size_t index, std::size_t count) {
            return reportFooter(content, index, count, pdf::reportMetrics(), geometry);
        });
        writer.setInformation({content.titleLine(), content.header.studentName,
                               QStringLiteral("Internship report"), QStringLiteral("Quillmark"),
                               content.languageTag()});
    }
    std::size_t pages = 0;
    layout::paginate(
        reportBlockSource(content), geometry, pdf::reportMetrics(),
        [&](layout::Page &&page) {
            writer.addPage(std::move(page));
            ++pages;
        },
        paginateRules(content));
    if (pageCount)
        *pageCount = pages;
    return writer.finish();
}

QByteArray buildReportPdf(const nlohmann::ordered_json &document)
{
    return buildReportPdf(ReportContent::fromDocument(document));
}

QString saveReportPdf(const QString &displayName, const ReportContent &content)
{
    // Into the output folder of the settings as they are now (the exports folder unless the user
    // chose another), made when missing.
    return saveReportPdfTo(
        outputFolder(actingApplicationSettings()) + QLatin1Char('/') + reportFileName(displayName), content);
}

QString saveReportPdfTo(const QString &path, const ReportContent &content)
{
    // All bytes exist before the file is touched, so a failure while building leaves an earlier
    // report as it was.
    const QByteArray pdf = buildReportPdf(content);
    writeFileAtomically(path, pdf);
    return path;
}

} // namespace quillmark
