#pragma once

// A copyable holder of one nlohmann::ordered_json value, so that page classes and value types can
// keep JSON (records as read, with unknown keys and key order) without including the full json
// header in their own headers. The full type is needed only where get() is used.

#include <memory>
#include <nlohmann/json_fwd.hpp>

namespace quillmark {

class JsonValue
{
public:
    JsonValue(); // null
    JsonValue(const nlohmann::ordered_json &value);
    JsonValue(nlohmann::ordered_json &&value);
    JsonValue(const JsonValue &other);
    JsonValue(JsonValue &&other) noexcept;
    JsonValue &operator=(const JsonValue &other);
    JsonValue &operator=(JsonValue &&other) noexcept;
    ~JsonValue();

    nlohmann::ordered_json &get() { return *m_value; }
    const nlohmann::ordered_json &get() const { return *m_value; }
    nlohmann::ordered_json *operator->() { return m_value.get(); }
    const nlohmann::ordered_json *operator->() const { return m_value.get(); }
    nlohmann::ordered_json &operator*() { return *m_value; }
    const nlohmann::ordered_json &operator*() const { return *m_value; }

private:
    std::unique_ptr<nlohmann::ordered_json> m_value;
};

} // namespace quillmark
