// Value: the engine's container object, what the game passes around as parameters and message
// data. It holds one of null, a boolean, a 64-bit integer, a double, a text, a vector of values
// or a text-keyed map of values. Copies are deep; a moved-from value is null.
// ValueMap is an ordered map (std::map): iteration is by key, so anything built by walking a map
// (message envelopes, dumps, traces) comes out the same on every run.
// Depends on: the standard library only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : m_type(Type::Bool), m_bool(v) {}
    Value(int v) : m_type(Type::Integer), m_int(v) {}
    Value(int64_t v) : m_type(Type::Integer), m_int(v) {}
    Value(double v) : m_type(Type::Double), m_double(v) {}
    Value(float v) : m_type(Type::Double), m_double(v) {}
    Value(const char* v) : m_type(Type::String), m_string(v ? v : "") {}
    Value(std::string v) : m_type(Type::String), m_string(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    bool isInteger() const { return m_type == Type::Integer; }
    bool isDouble() const { return m_type == Type::Double; }
    bool isString() const { return m_type == Type::String; }
    bool isVector() const { return m_type == Type::Vector; }
    bool isMap() const { return m_type == Type::Map; }

    // Typed reads. A value of another type reads as the fallback (no conversion between types,
    // except that an integer reads as a double and the reverse truncates toward zero).
    bool asBool(bool fallback = false) const;
    int64_t asInteger(int64_t fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    // The text, or the empty text for a value of another type.
    const std::string& asString() const;

    // The container, or null for a value of another type.
    const ValueVector* asVector() const;
    ValueVector* asVector();
    const ValueMap* asMap() const;
    ValueMap* asMap();

    // Member of a map value, or null when this is not a map or has no such key.
    const Value* find(const std::string& key) const;

    bool operator==(const Value& other) const;

private:
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;
    void clear() noexcept;

    Type m_type = Type::Null;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_string;
    // Held through pointers because ValueVector and ValueMap contain Value itself.
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

}  // namespace engine
