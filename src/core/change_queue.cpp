#include "core/change_queue.h"

#include <utility>

namespace quillmark {

ChangeQueue::ChangeQueue(std::function<bool()> settled) : m_settled(std::move(settled)) {}

void ChangeQueue::add(std::function<void()> change, std::function<void()> dropped)
{
    m_waiting.push_back({std::move(change), std::move(dropped)});
    run();
}

void ChangeQueue::clear()
{
    // Taken off first: a `dropped` may add a change of its own.
    std::deque<Waiting> dropped;
    dropped.swap(m_waiting);
    for (Waiting &waiting : dropped) {
        if (waiting.dropped)
            waiting.dropped();
    }
}

void ChangeQueue::run()
{
    // Taken off the queue before it runs: a change may add another, or run the queue itself.
    while (!m_waiting.empty() && m_settled()) {
        std::function<void()> change = std::move(m_waiting.front().change);
        m_waiting.pop_front();
        change();
    }
}

} // namespace quillmark
