#pragma once
// A small read-only JSON document for the content loader. A level is a few hundred kilobytes of JSON and
// must load in a few milliseconds; a general DOM (allocating every string, key and node) takes several
// times longer than the whole budget. Values live in one array, strings point into the source text when
// they hold no escapes. Malformed input is rejected here and described by nlohmann's parser, whose
// messages give line and column.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace jd::content::detail {

class JsonDoc;

enum class JType : uint8_t { Null, Bool, Int, Float, String, Array, Object };

struct JMember;

class JValue {
public:
    JType type() const { return type_; }
    bool is_null() const { return type_ == JType::Null; }
    bool is_boolean() const { return type_ == JType::Bool; }
    bool is_number_integer() const { return type_ == JType::Int; }
    bool is_number() const { return type_ == JType::Int || type_ == JType::Float; }
    bool is_string() const { return type_ == JType::String; }
    bool is_array() const { return type_ == JType::Array; }
    bool is_object() const { return type_ == JType::Object; }

    bool boolean() const { return b_; }
    // Integers outside int64 are stored as Float.
    int64_t integer() const { return i_; }
    double number() const { return type_ == JType::Int ? double(i_) : d_; }
    std::string_view str() const { return s_; }
    std::string string() const { return std::string(s_); }
    template <class T>
    T get() const {
        if constexpr (std::is_same_v<T, bool>)
            return b_;
        else if constexpr (std::is_same_v<T, std::string>)
            return std::string(s_);
        else if constexpr (std::is_integral_v<T>)
            return T(i_);
        else
            return T(number());
    }

    // Arrays and objects.
    size_t size() const { return count_; }
    const JValue& operator[](size_t i) const;          // array element
    const JMember* begin() const;                      // object members, in file order
    const JMember* end() const;
    const JValue* find(std::string_view key) const;    // first member with that key
    bool contains(std::string_view key) const { return find(key) != nullptr; }

private:
    friend class JsonDoc;
    friend class JsonReader;
    JType type_ = JType::Null;
    bool b_ = false;
    uint32_t first_ = 0, count_ = 0;
    int64_t i_ = 0;
    double d_ = 0;
    std::string_view s_;
    const JsonDoc* doc_ = nullptr;
};

struct JMember {
    std::string_view key;
    JValue value;
};

class JsonDoc {
public:
    // Parses `text` (which must outlive the document). False when it is not valid JSON; `error` says
    // why and where.
    bool Parse(std::string_view text, std::string& error);
    const JValue& root() const { return root_; }

private:
    friend class JValue;
    friend class JsonReader;
    JValue root_;
    std::vector<JMember> items_;  // array elements use only `value`
    std::deque<std::string> decoded_;
};

}  // namespace jd::content::detail
