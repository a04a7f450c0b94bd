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

    // A moved-from holder holds null: reading it gives null, and the first change gives it a value of
    // its own again. Moving therefore never allocates.
    nlohmann::ordered_json &get()
    {
        if (m_value)
            return *m_value;
        return makeValue();
    }
    const nlohmann::ordered_json &get() const
    {
        if (m_value)
            return *m_value;
        return nullValue();
    }
    // Whether the value is null; usable where only this header is included.
    bool isNull() const;

    nlohmann::ordered_json *operator->() { return &get(); }
    const nlohmann::ordered_json *operator->() const { return &get(); }
    nlohmann::ordered_json &operator*() { return get(); }
    const nlohmann::ordered_json &operator*() const { return get(); }

private:
    nlohmann::ordered_json &makeValue();
    static const nlohmann::ordered_json &nullValue();

    std::unique_ptr<nlohmann::ordered_json> m_value; // null after a move
};

} // namespace quillmark
