#include "report/report_pdf.h"

#include "report/pdf/font_catalog.h"
#include "report/pdf/pdf_writer.h"
#include "report/report_layout.h"

#include "core/json_file.h"
#include "core/workspace.h"

#include <nlohmann/json.hpp>

namespace quillmark {

QByteArray buildReportPdf(const ReportContent &content)
{
    const layout::PageGeometry geometry = layout::PageGeometry::a4();
    return pdf::writePdf(layoutReport(content, pdf::reportMetrics(), geometry), geometry);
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
