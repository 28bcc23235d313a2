// Value: deep copies, typed reads and equality.
#include "engine/base/value.h"

namespace engine {
namespace {
// asString returns a reference to this for other types; a static outlives the call, where a local
// would dangle.
const std::string kEmptyText;
}  // namespace

Value::Value(ValueVector v) : m_type(Type::Vector), m_vector(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::Map), m_map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(other); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);  // other may live inside this value's container
        clear();
        moveFrom(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Value taken(std::move(other));  // other may live inside this value's container
        clear();
        moveFrom(taken);
    }
    return *this;
}

Value::~Value() = default;

// Expects a new or cleared target, since a container that other lacks is not reset here. Nested
// containers are copied through Value's own copy constructor, down to the last level.
void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_double = other.m_double;
    m_string = other.m_string;
    if (other.m_vector) m_vector = std::make_unique<ValueVector>(*other.m_vector);
    if (other.m_map) m_map = std::make_unique<ValueMap>(*other.m_map);
}

void Value::moveFrom(Value& other) noexcept {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_double = other.m_double;
    m_string = std::move(other.m_string);
    m_vector = std::move(other.m_vector);
    m_map = std::move(other.m_map);
    // Moving leaves the type and the numbers in place, so other is cleared to make it null.
    other.clear();
}

void Value::clear() noexcept {
    m_type = Type::Null;
    m_bool = false;
    m_int = 0;
    m_double = 0.0;
    m_string.clear();
    m_vector.reset();
    m_map.reset();
}

bool Value::asBool(bool fallback) const { return m_type == Type::Bool ? m_bool : fallback; }

int64_t Value::asInteger(int64_t fallback) const {
    if (m_type == Type::Integer) return m_int;
    // The bounds lie just inside the int64_t range, because casting a double beyond it is
    // undefined. 2.9 gives 2 and -2.9 gives -2; 1e19 and NaN give the fallback, as NaN fails both
    // comparisons.
    if (m_type == Type::Double && m_double > -9.2e18 && m_double < 9.2e18) return static_cast<int64_t>(m_double);
    return fallback;
}

double Value::asDouble(double fallback) const {
    if (m_type == Type::Double) return m_double;
    if (m_type == Type::Integer) return static_cast<double>(m_int);
    return fallback;
}

const std::string& Value::asString() const { return m_type == Type::String ? m_string : kEmptyText; }

// No type check is needed: the constructors, copyFrom, moveFrom and clear keep m_vector set only
// while the type is Vector.
const ValueVector* Value::asVector() const { return m_vector.get(); }
ValueVector* Value::asVector() { return m_vector.get(); }
const ValueMap* Value::asMap() const { return m_map.get(); }
ValueMap* Value::asMap() { return m_map.get(); }

const Value* Value::find(const std::string& key) const {
    if (!m_map) return nullptr;
    auto it = m_map->find(key);
    // The pointer leads into the map itself and dangles once the entry is erased or this value is
    // reassigned.
    return it == m_map->end() ? nullptr : &it->second;
}

bool Value::operator==(const Value& other) const {
    // Integer 1 and double 1.0 are unequal, although asDouble reads both as 1.0.
    if (m_type != other.m_type) return false;
    switch (m_type) {
        case Type::Null: return true;
        case Type::Bool: return m_bool == other.m_bool;
        case Type::Integer: return m_int == other.m_int;
        case Type::Double: return m_double == other.m_double;
        case Type::String: return m_string == other.m_string;
        case Type::Vector: return *m_vector == *other.m_vector;
        case Type::Map: return *m_map == *other.m_map;
    }
    return false;
}

}  // namespace engine
