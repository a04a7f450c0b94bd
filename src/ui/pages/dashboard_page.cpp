/*
 * Builds a page with its heading at the top; the stretch below takes the spare height, so the
 * heading is not spread over it.
 */
#include "ui/pages/dashboard_page.h"

#include "ui/pages/page_heading.h"

#include <QVBoxLayout>

namespace quillmark {

DashBoardPage::DashBoardPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(32, 32, 32, 32);
    m_layout->setSpacing(24);
    m_layout->addWidget(createPageHeading(tr("Dashboard Overview"), this));
    m_layout->addStretch(1);
}

} // namespace quillmark
