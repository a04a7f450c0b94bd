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

JsonValue::JsonValue(const JsonValue &other)
    : m_value(std::make_unique<nlohmann::ordered_json>(*other.m_value))
{
}

// A moved-from holder stays usable: it holds null.
JsonValue::JsonValue(JsonValue &&other) noexcept : m_value(std::make_unique<nlohmann::ordered_json>())
{
    m_value.swap(other.m_value);
}

JsonValue &JsonValue::operator=(const JsonValue &other)
{
    if (this != &other)
        *m_value = *other.m_value;
    return *this;
}

JsonValue &JsonValue::operator=(JsonValue &&other) noexcept
{
    m_value.swap(other.m_value);
    return *this;
}

JsonValue::~JsonValue() = default;

} // namespace quillmark
