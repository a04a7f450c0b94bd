#pragma once

// The report as a troff document, for timing groff against the report engine on the same texts:
// the same report content (ReportContent), font sizes, weights and colours, A4 paper with 2 cm
// margins, and page breaks as close as plain troff requests allow. Day cards are drawn as filled
// boxes when they fit on the page; a card that does not fit flows over the break without its box.
// Render it with `groff -Tpdf -dpaper=a4 -P-pa4`.

#include <QByteArray>

namespace quillmark {

struct ReportContent;

namespace bench {

QByteArray troffDocument(const ReportContent &content);

} // namespace bench
} // namespace quillmark
