#include "report/report_pdf.h"

#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_writer.h"
#include "report/report_layout.h"

#include "core/json_file.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace quillmark {

QByteArray buildReportPdf(const ReportContent &content, std::size_t *pageCount)
{
    const layout::PageGeometry geometry = layout::PageGeometry::a4();
    std::vector<layout::Page> pages = layoutReport(content, pdf::reportMetrics(), geometry);
    if (pageCount)
        *pageCount = pages.size();
    return pdf::writePdf(std::move(pages), geometry);
}

QByteArray buildReportPdf(const nlohmann::ordered_json &document)
{
    return buildReportPdf(ReportContent::fromDocument(document));
}

QString saveReportPdf(const QString &displayName, const ReportContent &content)
{
    const QByteArray pdf = buildReportPdf(content);
    const QString path = reportFilePath(displayName);
    writeFileAtomically(path, pdf);
    return path;
}

} // namespace quillmark
