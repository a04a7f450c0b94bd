#pragma once

// The newest few of a stream of dated items, without keeping the rest: the statistics scan offers
// every day entry it reads and keeps only the ones the dashboard shows.

#include <QtGlobal>
#include <algorithm>
#include <utility>
#include <vector>

namespace quillmark::detail {

// Keeps at most `limit` items, newest instant first; items of the same instant stay in the order
// they were offered. The kept items are exactly the first `limit` of a stable sort of every
// offered item by instant, descending.
template <class T> class NewestFirst
{
public:
    explicit NewestFirst(qsizetype limit) : m_limit(limit) { m_items.reserve(size_t(limit) + 1); }

    // Whether an item of `instant` offered now would be kept. An item as old as the oldest kept
    // one comes after it, so it is kept only while there is room.
    bool admits(qint64 instant) const
    {
        return qsizetype(m_items.size()) < m_limit || (m_limit > 0 && instant > m_items.back().first);
    }

    // Offers an item; it is kept if admits(instant).
    void add(qint64 instant, T item)
    {
        if (!admits(instant))
            return;
        // After every kept item of the same instant or newer.
        const auto at = std::upper_bound(m_items.begin(), m_items.end(), instant,
                                         [](qint64 value, const auto &kept) { return value > kept.first; });
        m_items.insert(at, {instant, std::move(item)});
        if (qsizetype(m_items.size()) > m_limit)
            m_items.pop_back();
    }

    // The kept items with their instants, newest first.
    const std::vector<std::pair<qint64, T>> &items() const { return m_items; }
    std::vector<std::pair<qint64, T>> &items() { return m_items; }

    void clear() { m_items.clear(); }

private:
    qsizetype m_limit;
    std::vector<std::pair<qint64, T>> m_items;
};

} // namespace quillmark::detail
