/*
 * Holds one key per list position, drawn from a counter that never goes back, so a key that was
 * dropped cannot come to name another record.
 */
#include "core/record_keys.h"

#include <algorithm>
#include <stdexcept>

namespace quillmark {

void RecordKeys::reset(std::size_t count)
{
    m_keys.clear();
    for (std::size_t i = 0; i < count; ++i)
        m_keys.push_back(m_next++);
}

RecordKeys::Key RecordKeys::insert(std::size_t position)
{
    // A position equal to the size is allowed and appends.
    if (position > m_keys.size())
        throw std::out_of_range("RecordKeys::insert");
    const Key key = m_next++;
    m_keys.insert(m_keys.begin() + std::ptrdiff_t(position), key);
    return key;
}

void RecordKeys::erase(std::size_t position)
{
    if (position >= m_keys.size())
        throw std::out_of_range("RecordKeys::erase");
    m_keys.erase(m_keys.begin() + std::ptrdiff_t(position));
}

void RecordKeys::rematch(const std::vector<std::optional<std::size_t>> &oldPositions)
{
    // Built apart because the old keys are still being read: keys 1, 2, 3 with old positions 2,
    // none, 0 become 3, 4, 1, and key 2 is gone.
    std::vector<Key> keys;
    keys.reserve(oldPositions.size());
    for (const std::optional<std::size_t> &old : oldPositions)
        keys.push_back(old && *old < m_keys.size() ? m_keys[*old] : m_next++);
    m_keys = std::move(keys);
}

std::optional<std::size_t> RecordKeys::positionOf(Key key) const
{
    const auto found = std::find(m_keys.begin(), m_keys.end(), key);
    if (found == m_keys.end())
        return std::nullopt;
    return std::size_t(found - m_keys.begin());
}

} // namespace quillmark
