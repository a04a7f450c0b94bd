#pragma once

// Runs the poppler and qpdf command-line tools on a PDF written to a temporary folder, so tests
// see the report the way a real PDF reader does.

#include "support/host_tools.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillmark::testing {

class PdfFile
{
public:
    explicit PdfFile(const QByteArray &bytes) : m_path(m_dir.filePath(QStringLiteral("report.pdf")))
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // The text of each page in content order, one entry per text line, blanks collapsed.
    QList<QStringList> pageLines() const
    {
        const ToolRun run =
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"),
                                                  QStringLiteral("UTF-8"), m_path, QStringLiteral("-")});
        QList<QStringList> pages;
        QStringList texts = QString::fromUtf8(run.output).split(QLatin1Char('\f'));
        if (!texts.isEmpty() && texts.last().trimmed().isEmpty())
            texts.removeLast();
        for (const QString &text : texts) {
            QStringList lines;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                const QString simple = line.simplified();
                if (!simple.isEmpty())
                    lines << simple;
            }
            pages << lines;
        }
        return pages;
    }

    // The text of each page as MuPDF reads it (a second reader beside poppler's pdftotext).
    QStringList mupdfPages() const
    {
        const QString pattern = m_dir.filePath(QStringLiteral("mupdf-page%d.txt"));
        runTool(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                           QStringLiteral("txt"), QStringLiteral("-o"), pattern, m_path});
        QStringList pages;
        for (int page = 1;; ++page) {
            QFile file(m_dir.filePath(QStringLiteral("mupdf-page%1.txt").arg(page)));
            if (!file.open(QIODevice::ReadOnly))
                break;
            pages << QString::fromUtf8(file.readAll());
        }
        return pages;
    }

    // pdfinfo's "Key: value" lines as a map.
    QMap<QString, QString> information() const
    {
        const ToolRun run =
            runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), m_path});
        QMap<QString, QString> result;
        for (const QString &line : QString::fromUtf8(run.output).split(QLatin1Char('\n'))) {
            const qsizetype colon = line.indexOf(QLatin1Char(':'));
            if (colon > 0)
                result.insert(line.left(colon), line.mid(colon + 1).trimmed());
        }
        return result;
    }

    // An object of the file as `mutool show` prints it ("trailer/Root/Lang").
    QString show(const QString &path) const
    {
        return QString::fromUtf8(
                   runTool(QStringLiteral("mutool"), {QStringLiteral("show"), m_path, path}).output)
            .trimmed();
    }

    // The word boxes of pdftotext -bbox for one page (1-based): word -> (xMin, yMin, xMax, yMax).
    struct Word
    {
        QString text;
        double xMin, yMin, xMax, yMax;
    };
    QList<Word> words(int page) const
    {
        const ToolRun run =
            runTool(QStringLiteral("pdftotext"),
                    {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                     QStringLiteral("-l"), QString::number(page), m_path, QStringLiteral("-")});
        static const QRegularExpression pattern(QStringLiteral(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
        QList<Word> result;
        auto it = pattern.globalMatch(QString::fromUtf8(run.output));
        while (it.hasNext()) {
            const auto m = it.next();
            result.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                              m.captured(3).toDouble(), m.captured(4).toDouble()});
        }
        return result;
    }

    // "Key: value" lines of pdfinfo.
    QString info() const { return QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {m_path}).output); }

    int pageCount() const
    {
        static const QRegularExpression pages(QStringLiteral(R"(^Pages:\s+(\d+)$)"),
                                              QRegularExpression::MultilineOption);
        const auto match = pages.match(info());
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The file rewritten by qpdf with every stream decompressed, for reading content streams.
    QByteArray uncompressed() const
    {
        const QString out = m_dir.filePath(QStringLiteral("qdf.pdf"));
        runTool(QStringLiteral("qpdf"),
                {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), m_path, out});
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace quillmark::testing
