/*
 * Holds one JSON value on the heap: copies are deep, while moves only hand over the pointer. A
 * moved-from holder has no value of its own, so the members read and write through get(), which
 * then falls back to a shared null for reading and a fresh value for writing.
 */
#include "core/json_value.h"

#include <nlohmann/json.hpp>

namespace quillmark {

JsonValue::JsonValue() : m_value(std::make_unique<nlohmann::ordered_json>()) {}

JsonValue::JsonValue(const nlohmann::ordered_json &value)
    : m_value(std::make_unique<nlohmann::ordered_json>(value))
{
}

JsonValue::JsonValue(nlohmann::ordered_json &&value)
    : m_value(std::make_unique<nlohmann::ordered_json>(std::move(value)))
{
}

JsonValue::JsonValue(const JsonValue &other) : m_value(std::make_unique<nlohmann::ordered_json>(other.get()))
{
}

JsonValue::JsonValue(JsonValue &&other) noexcept : m_value(std::move(other.m_value)) {}

JsonValue &JsonValue::operator=(const JsonValue &other)
{
    // get() on the left first gives a moved-from target a value to assign into.
    if (this != &other)
        get() = other.get();
    return *this;
}

nlohmann::ordered_json &JsonValue::makeValue()
{
    m_value = std::make_unique<nlohmann::ordered_json>();
    return *m_value;
}

const nlohmann::ordered_json &JsonValue::nullValue()
{
    static const nlohmann::ordered_json null;
    return null;
}

JsonValue &JsonValue::operator=(JsonValue &&other) noexcept
{
    if (this != &other)
        m_value = std::move(other.m_value);
    return *this;
}

JsonValue::~JsonValue() = default;

bool JsonValue::isNull() const
{
    return get().is_null();
}

} // namespace quillmark
