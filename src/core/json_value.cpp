/*
 * Implements copy-on-write for a shared JSON value. Copies of a holder share one allocation, and
 * the non-const get() detaches from it before handing out a reference that can be changed.
 */
#include "core/json_value.h"

#include <QThreadPool>
#include <atomic>
#include <nlohmann/json.hpp>

namespace quillmark {

JsonValue::JsonValue() : m_value(std::make_shared<nlohmann::ordered_json>()) {}

JsonValue::JsonValue(const nlohmann::ordered_json &value)
    : m_value(std::make_shared<nlohmann::ordered_json>(value))
{
}

JsonValue::JsonValue(nlohmann::ordered_json &&value)
    : m_value(std::make_shared<nlohmann::ordered_json>(std::move(value)))
{
}

// Take the reference anew after copying the holder: a copy made later shares the same value, so
// writing through an older reference would change both.
nlohmann::ordered_json &JsonValue::get()
{
    if (!m_value)
        m_value = std::make_shared<nlohmann::ordered_json>();
    else if (m_value.use_count() > 1)
        m_value = std::make_shared<nlohmann::ordered_json>(*m_value);
    else
        std::atomic_thread_fence(std::memory_order_acquire); // after what another holder's thread read
    return *m_value;
}

const nlohmann::ordered_json &JsonValue::nullValue()
{
    static const nlohmann::ordered_json null;
    return null;
}

JsonValue::~JsonValue() = default;

bool JsonValue::isNull() const
{
    return get().is_null();
}

void releaseElsewhere(JsonValue &&value)
{
    // The lambda is mutable so that it can overwrite its capture, which drops this share on a pool
    // thread. The value itself is freed there only if no other holder still shares it.
    QThreadPool::globalInstance()->start([value = std::move(value)]() mutable { value = JsonValue(); });
}

} // namespace quillmark
