#include "report/report_pdf.h"

#include "report/pdf/haru_font_metrics.h"
#include "report/pdf/pdf_writer.h"
#include "report/report_layout.h"

#include <nlohmann/json.hpp>

namespace quillmark {

QByteArray buildReportPdf(const ReportContent &content)
{
    const layout::PageGeometry geometry = layout::PageGeometry::a4();
    return pdf::writePdf(layoutReport(content, pdf::helveticaMetrics(), geometry), geometry);
}

QByteArray buildReportPdf(const nlohmann::ordered_json &document)
{
    return buildReportPdf(ReportContent::fromDocument(document));
}

} // namespace quillmark
