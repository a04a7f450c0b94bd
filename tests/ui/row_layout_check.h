#pragma once

// The check the list tests share: rows laid out one under the other, none squeezed into the next.

#include <QList>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace quillmark::testing {

// Checks that `rows` (in their order on screen) each have at least their minimum height and that
// none reaches into the next; says which one does.
inline void checkRowsDoNotOverlap(QList<QWidget *> rows)
{
    std::sort(rows.begin(), rows.end(), [](const QWidget *a, const QWidget *b) { return a->y() < b->y(); });
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QVERIFY2(rows[i]->height() >= std::max(rows[i]->minimumHeight(), rows[i]->minimumSizeHint().height()),
                 qPrintable(rows[i]->accessibleName() + QStringLiteral(" is squeezed")));
        if (i > 0)
            QVERIFY2(rows[i]->y() > rows[i - 1]->geometry().bottom(),
                     qPrintable(rows[i]->accessibleName() + QStringLiteral(" overlaps the row above")));
    }
}

} // namespace quillmark::testing
