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
    JsonValue(const JsonValue &other) = default;
    JsonValue(JsonValue &&other) noexcept = default;
    JsonValue &operator=(const JsonValue &other) = default;
    JsonValue &operator=(JsonValue &&other) noexcept = default;
    ~JsonValue();

    // Copies share the value until one of them is changed: reading never copies, and a document's
    // weeks pass between the page, its reads and its saves without being copied. The value to change
    // is taken by get() on a holder that is not const, which first gives this holder a value of its
    // own when another holder shares it. A moved-from holder holds null.
    nlohmann::ordered_json &get();
    const nlohmann::ordered_json &get() const
    {
        if (m_value)
            return *m_value;
        return nullValue();
    }
    // Whether the value is null; usable where only this header is included.
    bool isNull() const;

    // Reading only, also on a holder that is not const.
    const nlohmann::ordered_json *operator->() const { return &get(); }
    const nlohmann::ordered_json &operator*() const { return get(); }

private:
    static const nlohmann::ordered_json &nullValue();

    std::shared_ptr<nlohmann::ordered_json> m_value; // null after a move
};

// Lets the last holder of a large value free it away from the window's thread: `value` is moved into
// a task that only destroys it.
void releaseElsewhere(JsonValue &&value);

} // namespace quillmark
