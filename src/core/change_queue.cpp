#include "core/change_queue.h"

#include <utility>

namespace quillmark {

ChangeQueue::ChangeQueue(std::function<bool()> settled) : m_settled(std::move(settled)) {}

void ChangeQueue::add(std::function<void()> change)
{
    m_waiting.push_back(std::move(change));
    run();
}

void ChangeQueue::run()
{
    // Taken off the queue before it runs: a change may add another, or run the queue itself.
    while (!m_waiting.empty() && m_settled()) {
        std::function<void()> change = std::move(m_waiting.front());
        m_waiting.pop_front();
        change();
    }
}

} // namespace quillmark
