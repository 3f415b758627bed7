/*
 * Reads JSON text in one recursive-descent pass into a flat document: the members of each array or
 * object end up side by side in one shared list, and the container keeps just a start index and a
 * count. JsonDoc::Parse empties the document, runs a JsonReader over the text, and on failure
 * builds an error from the place and reason the reader recorded, or asks nlohmann when the reader
 * gave no reason. Strings without escapes are views into the caller's text, so that text must
 * outlive the document; strings with escapes are stored in the document itself. Values can reach
 * their children only after a successful run, because the pointer to the document is set last.
 */
#include "platform/content/detail/json_reader.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/content/content.hpp"
#include "platform/core/log.hpp"

namespace jd::content::detail {

// There is no bounds check: i must be below the container's count. It works for objects too,
// giving the value of the i-th member in text order.
const JValue& JValue::operator[](size_t i) const { return doc_->items_[first_ + i].value; }
const JMember* JValue::begin() const { return doc_->items_.data() + first_; }
const JMember* JValue::end() const { return doc_->items_.data() + first_ + count_; }
// A linear scan in text order. The reader does not reject repeated keys, so the first one wins:
// {"a":1,"a":2} gives 1 for "a". Null means either a missing key or a value that is not an object.
const JValue* JValue::find(std::string_view key) const {
    if (type_ != JType::Object) return nullptr;
    for (const JMember* m = begin(); m != end(); ++m)
        if (m->key == key) return &m->value;
    return nullptr;
}

// Each reading method expects p_ on the first character of its construct and leaves it just past
// the last one on success. On false, p_ is not rewound, so it still marks roughly where reading
// stopped.
class JsonReader {
public:
    JsonReader(JsonDoc& doc, std::string_view text, int maxDepth)
        : doc_(doc), p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Where reading stopped, and why when the reader knows better than a generic parser would.
    const char* stop() const { return at_ ? at_ : p_; }
    // Empty after a plain syntax error; JsonDoc::Parse uses that to decide who words the message.
    const std::string& why() const { return why_; }

    bool Run() {
        // A UTF-8 byte-order mark (some editors write one) says nothing about the content.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
        Skip();
        if (!Value(doc_.root_, 0)) return false;
        Skip();
        // The text must be exactly one value, so anything but whitespace after it is a failure: "1
        // 2" stops at the 2.
        if (p_ != end_) return false;
        // Containers were filled bottom-up through the scratch stack; point every value at the doc.
        doc_.root_.doc_ = &doc_;
        for (auto& m : doc_.items_) m.value.doc_ = &doc_;
        return true;
    }

private:
    void Skip() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Only a prefix is compared. "truex" passes here and fails in the caller, which then finds x
    // where a comma, a closing bracket or the end must be.
    bool Lit(const char* word, size_t n) {
        if (size_t(end_ - p_) < n || std::string_view(p_, n) != std::string_view(word, n)) return false;
        p_ += n;
        return true;
    }

    // The first failure is kept. It returns false so that callers can report and give up in one
    // statement.
    bool Fail(const char* at, std::string why) {
        if (!at_) {
            at_ = at;
            why_ = std::move(why);
        }
        return false;
    }

    bool Value(JValue& v, int depth) {
        if (p_ == end_) return false;
        // Value, Object and Array call each other with depth + 1, so this check is what bounds the
        // recursion and the call stack.
        if (depth >= maxDepth_)
            return Fail(p_, Str("arrays and objects nest deeper than ", maxDepth_, " levels (the limit ",
                                content::Limits::kJsonDepthName, ")"));
        switch (*p_) {
            case '{': return Object(v, depth);
            case '[': return Array(v, depth);
            case '"': v.type_ = JType::String; return String(v.s_);
            case 't': v.type_ = JType::Bool; v.b_ = true; return Lit("true", 4);
            case 'f': v.type_ = JType::Bool; v.b_ = false; return Lit("false", 5);
            case 'n': v.type_ = JType::Null; return Lit("null", 4);
            default: return Number(v);
        }
    }

    bool Object(JValue& v, int depth) {
        ++p_;
        v.type_ = JType::Object;
        // Everything above mark belongs to this object. A nested container cuts the stack back to
        // its own mark before it returns, so the members pushed here stay adjacent.
        size_t mark = scratch_.size();
        Skip();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return Close(v, mark);
        }
        while (true) {
            Skip();
            // This also refuses a trailing comma: after the comma in {"a":1,} the loop comes back
            // here and finds } instead of a quote.
            if (p_ == end_ || *p_ != '"') return false;
            JMember m;
            if (!String(m.key)) return false;
            Skip();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            Skip();
            if (!Value(m.value, depth + 1)) return false;
            scratch_.push_back(m);
            Skip();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != '}') return false;
            ++p_;
            return Close(v, mark);
        }
    }

    bool Array(JValue& v, int depth) {
        ++p_;
        v.type_ = JType::Array;
        size_t mark = scratch_.size();
        Skip();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return Close(v, mark);
        }
        while (true) {
            Skip();
            // Array elements share the member type with objects; the key is simply not filled in.
            JMember m;
            if (!Value(m.value, depth + 1)) return false;
            scratch_.push_back(m);
            Skip();
            if (p_ == end_) return false;
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ != ']') return false;
            ++p_;
            return Close(v, mark);
        }
    }

    // The container's members leave the scratch stack for their final, contiguous place.
    bool Close(JValue& v, size_t mark) {
        // Inner containers close first, so they come earlier in items_. For [1,[2,3]] the inner
        // array takes slots 0 and 1 (first 0, count 2), then the outer one takes slots 2 and 3
        // (first 2, count 2). The start must be read before the insert. Indexes are stored rather
        // than pointers because items_ may reallocate as it grows.
        v.first_ = uint32_t(doc_.items_.size());
        v.count_ = uint32_t(scratch_.size() - mark);
        doc_.items_.insert(doc_.items_.end(), scratch_.begin() + long(mark), scratch_.end());
        scratch_.resize(mark);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // Moves p_ only when all four digits are valid. "00e9" accumulates 0, 0, 14, then 14 * 16 + 9
    // = 233.
    bool Hex4(uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + uint32_t(h);
        }
        p_ += 4;
        return true;
    }
    // The caller has already combined or refused surrogates, so cp is a real code point of at most
    // 0x10FFFF. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void Utf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    // One multi-byte UTF-8 character at p_: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool Utf8Sequence() {
        // Plain char may be signed, so bytes are compared as unsigned.
        auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        auto cont = [&](ptrdiff_t i) { return i < end_ - p_ && (b(i) & 0xC0) == 0x80; };
        unsigned char c = b(0);
        // The lead byte fixes the length. C0 and C1 could only begin overlong forms, F5 and up lie
        // beyond U+10FFFF, and a stray continuation byte cannot lead; all of these give 0 and
        // fail.
        int n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        bool ok = n > 0;
        for (int i = 1; ok && i < n; ++i) ok = cont(i);
        // The remaining bad cases show in the second byte: after E0 a value below A0 is overlong,
        // and after ED a value above 9F is a surrogate (ED A0 80 would be U+D800). Reading b(1) is
        // within the text because the loop above has already checked it.
        if (ok && n == 3) ok = !(c == 0xE0 && b(1) < 0xA0) && !(c == 0xED && b(1) > 0x9F);
        if (ok && n == 4) ok = !(c == 0xF0 && b(1) < 0x90) && !(c == 0xF4 && b(1) > 0x8F);
        if (!ok) return Fail(p_, "the text is not valid UTF-8");
        p_ += n;
        return true;
    }

    // The common case, no backslash, costs no copy: out views the input between the quotes. The
    // first backslash switches to the decoding loop below, which starts from the part already
    // scanned.
    bool String(std::string_view& out) {
        ++p_;
        const char* start = p_;
        while (p_ != end_ && *p_ != '"' && *p_ != '\\') {
            auto c = static_cast<unsigned char>(*p_);
            // Raw control characters, a line break included, must be written as escapes.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence()) return false;
                continue;
            }
            ++p_;
        }
        if (p_ == end_) return false;
        if (*p_ == '"') {
            out = std::string_view(start, size_t(p_ - start));
            ++p_;
            return true;
        }
        // Escapes: decode into storage owned by the document.
        std::string s(start, size_t(p_ - start));
        while (true) {
            if (p_ == end_) return false;
            char c = *p_;
            if (static_cast<unsigned char>(c) >= 0x80) {
                const char* from = p_;
                if (!Utf8Sequence()) return false;
                s.append(from, size_t(p_ - from));
                continue;
            }
            ++p_;
            if (c == '"') break;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                s += c;
                continue;
            }
            if (p_ == end_) return false;
            char e = *p_++;
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    uint32_t cp;
                    if (!Hex4(cp)) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lo;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    Utf8(s, cp);
                    break;
                }
                default: return false;
            }
        }
        doc_.decoded_.push_back(std::move(s));
        // The view points into the stored string, so decoded_ must keep its elements in place when
        // it grows.
        out = doc_.decoded_.back();
        return true;
    }

    // The grammar is checked by hand first, and only the accepted span from start to p_ is
    // converted.
    bool Number(JValue& v) {
        const char* start = p_;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_) return false;
        // Nothing may follow a leading zero but a fraction or exponent. "012" is read as 0, and
        // the caller then fails on the 1.
        if (*p_ == '0') {
            ++p_;
        } else if (*p_ >= '1' && *p_ <= '9') {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        } else {
            return false;
        }
        // Spelling decides the type, not the value: 1 becomes Int, while 1.0 and 1e3 become Float.
        bool isFloat = false;
        if (p_ != end_ && *p_ == '.') {
            isFloat = true;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (!isFloat) {
            auto r = std::from_chars(start, p_, v.i_);
            if (r.ec == std::errc()) {
                v.type_ = JType::Int;
                return true;
            }
            // Beyond int64: keep it as a (large) number.
        }
        auto r = std::from_chars(start, p_, v.d_);
        // from_chars reports the same error for both directions and stores no value, so strtod
        // tells them apart: 1e-400 comes back as zero or close to it and is accepted, 1e400 comes
        // back infinite and is refused.
        if (r.ec == std::errc::result_out_of_range) {
            // Too small is as near zero as a double gets; too large cannot be stored at all.
            std::string text(start, p_);
            v.d_ = std::strtod(text.c_str(), nullptr);
            if (std::isinf(v.d_)) {
                if (text.size() > 40) text = text.substr(0, 40) + "...";
                // Reported at start, so the message points at the number's first character and not
                // behind its last.
                return Fail(start, "the number " + text + " is beyond the range of a double");
            }
        } else if (r.ec != std::errc()) {
            return false;
        }
        v.type_ = JType::Float;
        return true;
    }

    JsonDoc& doc_;
    const char* p_;
    const char* end_;
    int maxDepth_;
    // Null until Fail sets it; until then stop() falls back to p_.
    const char* at_ = nullptr;
    std::string why_;
    // Finished members of all containers still open, outermost at the bottom.
    std::vector<JMember> scratch_;
};

// "line L, column C" of a place in the text (columns count bytes, from 1).
std::string Where(std::string_view text, const char* at) {
    size_t pos = std::min(size_t(at - text.data()), text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < pos; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return Str("line ", line, ", column ", pos - lineStart + 1);
}

// On success error is left untouched. On failure the root is reset, so no half-built tree can be
// walked.
bool JsonDoc::Parse(std::string_view text, std::string& error) {
    items_.clear();
    decoded_.clear();
    root_ = JValue();
    // Only a capacity estimate; denser text just makes the list grow.
    items_.reserve(text.size() / 12);
    JsonReader reader(*this, text, Content::GetLimits().maxJsonDepth);
    if (reader.Run()) return true;
    items_.clear();
    root_ = JValue();
    if (!reader.why().empty()) {
        error = Where(text, reader.stop()) + ": " + reader.why();
        return false;
    }
    // Plain syntax errors: let nlohmann say what is wrong and where.
    try {
        auto ignored = nlohmann::json::parse(text);
        (void)ignored;
        // Reached when nlohmann accepts a text that this reader refused, so there is no message to
        // borrow.
        error = Where(text, reader.stop()) + ": unexpected text";
    } catch (const nlohmann::json::exception& e) {
        std::string m = e.what();
        // nlohmann puts its exception id in brackets before the message; only the text after "] "
        // is kept.
        if (!m.empty() && m[0] == '[') {
            size_t cut = m.find("] ");
            if (cut != std::string::npos) m = m.substr(cut + 2);
        }
        error = m;
    }
    return false;
}

}  // namespace jd::content::detail
