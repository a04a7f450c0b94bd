#pragma once

// What both readers of the statistics share: the texts shown in place of values a project document
// leaves out (absent or null), and how totals are summed.

#include <QString>
#include <QtGlobal>
#include <limits>

namespace quillmark::detail {

inline QString unnamedProjectText()
{
    return QStringLiteral("Unnamed Asset");
}

inline QString untitledTaskText()
{
    return QStringLiteral("Untitled Task");
}

inline QString noDateText()
{
    return QStringLiteral("No Date");
}

// An exact sum of 64-bit hours, kept in two 64-bit halves so that no hand-edited value can make it
// wrap around and the order of adding never changes the result. It is cut to the 64-bit range only
// when shown: two entries of 2^63-1 hours show as 2^63-1 hours, not as -2.
class HoursSum
{
public:
    void add(qint64 hours)
    {
        const quint64 before = m_low;
        m_low += quint64(hours);
        m_high += (hours < 0 ? -1 : 0) + (m_low < before ? 1 : 0);
    }

    void add(const HoursSum &other)
    {
        const quint64 before = m_low;
        m_low += other.m_low;
        m_high += other.m_high + (m_low < before ? 1 : 0);
    }

    bool isPositive() const { return m_high > 0 || (m_high == 0 && m_low > 0); }

    // The sum, or the largest or smallest 64-bit value when it lies beyond them.
    qint64 clamped() const
    {
        if (fitsIn64Bits())
            return qint64(m_low);
        return m_high < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }

    // The sum as a real number, also beyond the 64-bit range.
    double value() const
    {
        if (fitsIn64Bits())
            return double(qint64(m_low));
        return double(m_high) * 18446744073709551616.0 + double(m_low);
    }

private:
    bool fitsIn64Bits() const
    {
        constexpr quint64 largest = quint64(std::numeric_limits<qint64>::max());
        return (m_high == 0 && m_low <= largest) || (m_high == -1 && m_low > largest);
    }

    quint64 m_low = 0;
    qint64 m_high = 0;
};

} // namespace quillmark::detail
