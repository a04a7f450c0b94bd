#include "troff_report.h"

#include "report/report_content.h"

#include <QStringList>

namespace quillmark::bench {

namespace {

// Page set-up, colours and the macros for rules, day cards and two-cell rows. Inside a macro body a
// register is read when the macro runs, hence the doubled backslashes there.
const char *const prologue = R"(.pl 29.7c
.po 2c
.ll 17c
.lt 17c
.nh
.ad l
.fam H
.defcolor qmblue rgb 0.1294 0.5882 0.9529
.defcolor qmgrey rgb 0.6196 0.6196 0.6196
.defcolor qmcardfill rgb 0.9608 0.9608 0.9608
.defcolor qmcardline rgb 0.7412 0.7412 0.7412
.defcolor qmbadge rgb 0.0824 0.3961 0.7529
.de HD
'sp |2c
..
.de FO
'bp
..
.wh 0 HD
.wh -2c FO
.\" RL colour: a 1 pt rule across the width, centred in a band of 16 pt
.de RL
.br
.sp 8p
.mk RY
.nf
\v'-\\n(.vu'\m[\\$1]\D't 1p'\D'l 17c 0'\m[]
.fi
.rt \\n(RYu
.sp 8p
..
.\" CS ... CE: a day card; its content is collected first, so that the box can be drawn under it,
.\" and read back in no-fill mode, as formatted lines
.de CS
.br
.di CD
.in 12p
.ll 17c-12p
.ta 17c-24pR
..
.de CE
.br
.di
.in 0
.ll 17c
.nr CH \\n(dn+24p
.if \\n(CH<120p .nr CH 120p
.ie \\n(CH<=\\n(.t \{\
.  mk CY
.  nf
\v'-\\n(.vu'\M[qmcardfill]\m[qmcardline]\D't 0.5p'\D'P 0 \\n(CHu 17c 0 0 -\\n(CHu'\h'-17c'\D'p 0 \\n(CHu 17c 0 0 -\\n(CHu'\M[]\m[]
.  fi
.  rt \\n(CYu
.  sp 12p
.  nf
.  CD
.  fi
.  sp |\\n(CYu+\\n(CHu
.\}
.el \{\
.  sp 12p
.  nf
.  CD
.  fi
.  sp 12p
.\}
.sp 12p
..
.\" TL ... TM ... TR: a row of two cells of half the width each
.de TL
.br
.mk TY
.ll 240.94p
..
.de TM
.br
.nr TB \\n(.d
.rt \\n(TYu
.in 240.94p
.ll 17c
..
.de TR
.br
.in 0
.if \\n(TB>\\n(.d .sp |\\n(TBu
..
)";

// Text as troff input: backslashes escaped, every character outside printable ASCII written as a
// Unicode glyph name, control characters as blanks, and a leading dot or quote made harmless.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const char32_t code : text.toUcs4()) {
        if (code == U'\\')
            out += QStringLiteral("\\e");
        else if (code < 0x20 || code == 0x7F)
            out += QLatin1Char(' ');
        else if (code < 0x7F)
            out += QChar(char16_t(code));
        else
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(uint(code), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    }
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

struct Run
{
    QString text;
    double size;
    bool bold;
    const char *color;
};

class Writer
{
public:
    QString out;

    void line(const QString &text) { out += text + QLatin1Char('\n'); }
    void request(const char *text) { line(QString::fromLatin1(text)); }
    void space(double points) { line(QStringLiteral(".sp %1p").arg(points)); }
    void rule(const char *color) { line(QStringLiteral(".RL %1").arg(QLatin1String(color))); }

    // A paragraph of styled runs; a line break inside a run starts a new output line. Lines are
    // 1.2 times the largest size apart, as in the report engine.
    void paragraph(const QList<Run> &runs)
    {
        double largest = 0;
        for (const Run &run : runs)
            largest = std::max(largest, run.size);
        line(QStringLiteral(".vs %1p").arg(largest * 1.2));
        QString current;
        bool empty = true;
        for (const Run &run : runs) {
            const QStringList pieces = run.text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0) {
                    line(current.isEmpty() ? QStringLiteral("\\&") : current);
                    request(".br");
                    current.clear();
                    empty = true;
                }
                current += QStringLiteral("\\f[%1]\\s[%2]\\m[%3]")
                               .arg(QLatin1String(run.bold ? "HB" : "HR"))
                               .arg(run.size)
                               .arg(QLatin1String(run.color));
                if (!pieces[i].isEmpty()) {
                    current += escaped(pieces[i]);
                    empty = false;
                }
            }
        }
        if (empty)
            current += QStringLiteral("\\&");
        line(current);
        request(".br");
    }

    void cell(const QString &label, const QList<Run> &value)
    {
        QList<Run> runs{{label + QLatin1Char('\n'), 12, true, "qmgrey"}};
        runs += value;
        paragraph(runs);
    }

    // One row of the header: two labelled cells side by side.
    void headerRow(const QString &leftLabel, const QList<Run> &leftValue, const QString &rightLabel,
                   const QList<Run> &rightValue)
    {
        request(".TL");
        cell(leftLabel, leftValue);
        request(".TM");
        cell(rightLabel, rightValue);
        request(".TR");
    }
};

} // namespace

QByteArray troffDocument(const ReportContent &content)
{
    Writer w;
    w.out.reserve(int(content.weeks.size()) * 7 * 600 + 4096);
    w.out += QLatin1String(prologue);

    const ReportHeader &header = content.header;
    w.request(".ce 1000");
    w.paragraph({{header.titleLine(), 22, true, "qmblue"}});
    w.request(".ce 0");
    w.space(10);
    w.rule("qmblue");
    w.space(10);
    const auto value = [](const QString &text) {
        return Run{text, 13, true, "black"};
    };
    w.headerRow(QStringLiteral("Student Name"), {value(header.studentName)}, QStringLiteral("Company Name"),
                {value(header.companyName)});
    w.space(5);
    w.headerRow(QStringLiteral("Role "), {value(header.internshipRole)}, QStringLiteral("Duration "),
                {value(header.startDate), {QStringLiteral(" - "), 13, true, "qmgrey"}, value(header.endDate)});
    w.space(5);
    w.headerRow(QStringLiteral("College Name"), {value(header.collegeName)}, QStringLiteral("Guide Name"),
                {value(header.guideName)});
    w.space(10);
    w.rule("black");
    w.space(5);
    w.paragraph({{QStringLiteral("Quillmark"), 14, true, "black"}});
    w.space(20);

    for (const ReportWeek &week : content.weeks) {
        w.paragraph({{week.heading(), 12, true, "qmblue"}});
        w.space(10);
        for (const ReportDay &day : week.days) {
            w.request(".CS");
            // The day text at the left, the hours badge against the right edge.
            w.request(".nf");
            w.request(".vs 14.4p");
            w.line(QStringLiteral("\\f[HB]\\s[12]\\m[black]%1\t\\f[HB]\\s[8]\\m[qmbadge]%2")
                       .arg(escaped(day.dayText()), escaped(day.hoursBadge())));
            w.request(".fi");
            w.space(4);
            w.paragraph({{QStringLiteral("Task: "), 8, true, "black"}, {day.taskTitle, 8, false, "black"}});
            w.space(8);
            w.paragraph({{QStringLiteral("Challenges"), 8, true, "black"}});
            w.space(2);
            w.paragraph({{day.challenges, 8, false, "black"}});
            w.space(12);
            w.paragraph({{QStringLiteral("Description"), 8, true, "black"}});
            w.space(2);
            w.paragraph({{day.description, 8, false, "black"}});
            w.request(".CE");
        }
        w.paragraph({{QStringLiteral("Week Summary : "), 12, true, "qmblue"}});
        w.paragraph({{week.summary, 12, false, "black"}});
        w.space(20);
        w.rule("black");
        w.space(20);
    }
    return w.out.toUtf8();
}

} // namespace quillmark::bench
